#include "platform/vcl/Dialogs.h"

#include <QWidget>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>

#include "platform/vcl/CanvasImpl.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Shell.h"

using namespace tl::vcl;

TL_IMPLEMENT_CLASS(TCommonDialog, TComponent)
TL_IMPLEMENT_COMPONENT(TOpenDialog, TCommonDialog)
TL_IMPLEMENT_COMPONENT(TSaveDialog, TOpenDialog)
TL_IMPLEMENT_COMPONENT(TColorDialog, TCommonDialog)
TL_IMPLEMENT_COMPONENT(TFontDialog, TCommonDialog)
TL_IMPLEMENT_COMPONENT(TPrintDialog, TCommonDialog)
TL_IMPLEMENT_COMPONENT(TPrinterSetupDialog, TPrintDialog)

TModalResult ModalResultOf(TMsgDlgBtn b) {
  switch (b) {
  case mbYes: return mrYes;
  case mbNo: return mrNo;
  case mbOK: return mrOk;
  case mbCancel: return mrCancel;
  case mbAbort: return mrAbort;
  case mbRetry: return mrRetry;
  case mbIgnore: return mrIgnore;
  case mbAll: return mrAll;
  case mbNoToAll: return mrNoToAll;
  case mbYesToAll: return mrYesToAll;
  case mbHelp: return mrHelp;
  case mbClose: return mrClose;
  }
  return mrNone;
}

std::string ButtonCaption(TMsgDlgBtn b) {
  static const char *names[] = {"&Yes", "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore",
                                "&All", "N&o to All", "Yes to &All", "&Help", "&Close"};
  return names[b];
}

namespace {

std::string DefaultTitle(TMsgDlgType type) {
  switch (type) {
  case mtWarning: return "Warning";
  case mtError: return "Error";
  case mtInformation: return "Information";
  case mtConfirmation: return "Confirm";
  default: return Application ? Application->Title() : "";
  }
}

class NativeService : public tl::DialogService {
public:
  int Message(const tl::DialogRequest &req) override {
    EnsureNativeApp();
    // Once the program is asked to end from outside, nobody is there to answer.
    if (Application && Application->EndRequested()) return mrCancel;
    QMessageBox box(ModalOwnerWindow());
    box.setWindowTitle(QStr(tl::TranslateCaption(req.Title.empty() ? DefaultTitle(req.Type) : req.Title)));
    box.setText(QStr(req.Text));
    switch (req.Type) {
    case mtWarning: box.setIcon(QMessageBox::Warning); break;
    case mtError: box.setIcon(QMessageBox::Critical); break;
    case mtInformation: box.setIcon(QMessageBox::Information); break;
    case mtConfirmation: box.setIcon(QMessageBox::Question); break;
    default: break;
    }
    std::vector<std::pair<QAbstractButton *, TMsgDlgBtn>> buttons;
    for (int b = mbYes; b <= mbClose; ++b) {
      auto btn = static_cast<TMsgDlgBtn>(b);
      if (!req.Buttons.Contains(btn)) continue;
      QPushButton *pb = box.addButton(QStr(tl::TranslateCaption(ButtonCaption(btn))), QMessageBox::ActionRole);
      buttons.emplace_back(pb, btn);
      if (btn == req.DefaultButton) box.setDefaultButton(pb);
      if (btn == mbCancel || (btn == mbNo && !req.Buttons.Contains(mbCancel))) box.setEscapeButton(pb);
    }
    box.exec();
    for (auto &[pb, btn] : buttons)
      if (box.clickedButton() == pb) return ModalResultOf(btn);
    return req.Buttons.Contains(mbCancel) ? mrCancel : mrNone;
  }
  bool Input(const tl::DialogRequest &req, std::string &value) override {
    EnsureNativeApp();
    bool ok = false;
    QString v = QInputDialog::getText(ModalOwnerWindow(), QStr(req.Title), QStr(req.Text), QLineEdit::Normal, QStr(value), &ok);
    if (ok) value = StdStr(v);
    return ok;
  }
  bool File(const tl::DialogRequest &req, tl::DialogReply &reply) override {
    EnsureNativeApp();
    // "Name (*.x)|*.x|..." becomes "Name (*.x);;...".
    QStringList parts = QStr(req.Filter).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    QString f = filters.join(";;");
    QString start = QStr(req.InitialDir.empty() ? req.Value : req.InitialDir + "/" + req.Value);
    if (req.kind == tl::DialogRequest::SaveFile) {
      QString r = QFileDialog::getSaveFileName(ModalOwnerWindow(), QStr(req.Title), start, f);
      if (r.isEmpty()) return false;
      reply.Value = StdStr(r);
      return true;
    }
    QStringList r = QFileDialog::getOpenFileNames(ModalOwnerWindow(), QStr(req.Title), start, f);
    if (r.isEmpty()) return false;
    reply.Value = StdStr(r.front());
    for (auto &s : r) reply.Files.push_back(StdStr(s));
    return true;
  }
  bool Folder(const tl::DialogRequest &req, std::string &folder) override {
    EnsureNativeApp();
    QString r = QFileDialog::getExistingDirectory(ModalOwnerWindow(), QStr(req.Title), QStr(folder));
    if (r.isEmpty()) return false;
    folder = StdStr(r);
    return true;
  }
  bool Color(const tl::DialogRequest &req, TColor &color) override {
    EnsureNativeApp();
    QColor c = QColorDialog::getColor(ToQColor(color), ModalOwnerWindow(), QStr(req.Title));
    if (!c.isValid()) return false;
    color = FromQColor(c);
    return true;
  }
  bool Font(const tl::DialogRequest &req, TFont &font) override {
    EnsureNativeApp();
    bool ok = false;
    QFont f = QFontDialog::getFont(&ok, ToQFont(font), ModalOwnerWindow(), QStr(req.Title));
    if (ok) FromQFont(f, font);
    return ok;
  }
  bool Print(const tl::DialogRequest &req, tl::DialogReply &reply) override {
    // The print folder brings the printer choice; without it the default printer is used.
    (void)req;
    reply.Accepted = true;
    return true;
  }
  bool PageSetup(const tl::DialogRequest &req, tl::PageSetupValues &page) override {
    EnsureNativeApp();
    QDialog dlg;
    dlg.setWindowTitle(QStr(tl::TranslateCaption(req.Title.empty() ? "Page Setup" : req.Title)));
    auto *form = new QFormLayout(&dlg);
    auto *paper = new QComboBox(&dlg);
    for (const auto &p : req.Page.Papers) paper->addItem(QStr(p));
    paper->setCurrentText(QStr(req.Page.PaperName));
    auto *orientation = new QComboBox(&dlg);
    orientation->addItem(QStr(tl::TranslateCaption("Portrait")));
    orientation->addItem(QStr(tl::TranslateCaption("Landscape")));
    orientation->setCurrentIndex(req.Page.Landscape ? 1 : 0);
    auto margin = [&dlg](double v) {
      auto *b = new QDoubleSpinBox(&dlg);
      b->setRange(0, 100);
      b->setDecimals(1);
      b->setSuffix(" mm");
      b->setValue(v);
      return b;
    };
    QDoubleSpinBox *left = margin(req.Page.MarginLeft), *top = margin(req.Page.MarginTop);
    QDoubleSpinBox *right = margin(req.Page.MarginRight), *bottom = margin(req.Page.MarginBottom);
    form->addRow(QStr(tl::TranslateCaption("Paper")), paper);
    form->addRow(QStr(tl::TranslateCaption("Orientation")), orientation);
    form->addRow(QStr(tl::TranslateCaption("Left")), left);
    form->addRow(QStr(tl::TranslateCaption("Top")), top);
    form->addRow(QStr(tl::TranslateCaption("Right")), right);
    form->addRow(QStr(tl::TranslateCaption("Bottom")), bottom);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    form->addRow(buttons);
    if (dlg.exec() != QDialog::Accepted) return false;
    page = req.Page;
    page.PaperName = StdStr(paper->currentText());
    page.Landscape = orientation->currentIndex() == 1;
    page.MarginLeft = left->value();
    page.MarginTop = top->value();
    page.MarginRight = right->value();
    page.MarginBottom = bottom->value();
    return true;
  }
  int Modal(TCustomForm *form) override {
    EnsureNativeApp();
    QEventLoop loop;
    for (;;) {
      while (form->ModalResult() == mrNone && form->Visible() && !Application->Terminated())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
      if (Application->Terminated()) return mrCancel;
      if (!form->Visible() && form->ModalResult() == mrNone) return mrCancel;
      if (form->CloseModal()) return form->ModalResult();
    }
  }
  void Popup(TPopupMenu *menu, int x, int y) override {
    if (auto *m = static_cast<QMenu *>(menu->NativeMenu())) m->exec(QPoint(x, y));
  }
  bool ShellOpen(const std::string &target, const std::string &params, const std::string &verb) override {
    return ::ShellExecute(0, verb, target, params, "", SW_SHOWNORMAL) > 32;
  }
};

tl::DialogService *gService = nullptr;

} // namespace

tl::DialogService &tl::NativeDialogs() {
  static NativeService s;
  return s;
}
tl::DialogService &tl::Dialogs() { return gService ? *gService : NativeDialogs(); }
void tl::SetDialogService(DialogService *service) { gService = service; }

bool tl::ShellOpen(const std::string &target, const std::string &params, const std::string &verb) {
  return Dialogs().ShellOpen(target, params, verb);
}

// ---------------------------------------------------------------- message boxes

int MessageDlgTitled(const std::string &title, const std::string &msg, TMsgDlgType type, TMsgDlgButtons buttons,
                     TMsgDlgBtn defaultButton) {
  tl::DialogRequest req;
  req.kind = tl::DialogRequest::Message;
  req.Title = title;
  req.Text = tl::TranslateCaption(msg);
  req.Type = type;
  req.Buttons = buttons.Empty() ? TMsgDlgButtons(mbOK) : buttons;
  req.DefaultButton = defaultButton;
  if (!req.Buttons.Contains(defaultButton))
    for (TMsgDlgBtn b : {mbYes, mbOK, mbNo, mbCancel, mbAbort, mbRetry, mbIgnore})
      if (req.Buttons.Contains(b)) {
        req.DefaultButton = b;
        break;
      }
  return tl::Dialogs().Message(req);
}

int MessageDlg(const std::string &msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx) {
  (void)helpCtx;
  return MessageDlgTitled("", msg, type, buttons, buttons.Contains(mbYes) ? mbYes : mbOK);
}
int MessageDlg(const std::string &msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx, TMsgDlgBtn defaultButton) {
  (void)helpCtx;
  return MessageDlgTitled("", msg, type, buttons, defaultButton);
}
int MessageDlgPos(const std::string &msg, TMsgDlgType type, TMsgDlgButtons buttons, int helpCtx, int x, int y) {
  (void)x;
  (void)y;
  return MessageDlg(msg, type, buttons, helpCtx);
}
void ShowMessage(const std::string &msg) {
  MessageDlgTitled(Application ? Application->Title() : "", msg, mtCustom, mbOK, mbOK);
}
bool InputQuery(const std::string &caption, const std::string &prompt, std::string &value) {
  tl::DialogRequest req;
  req.kind = tl::DialogRequest::Input;
  req.Title = tl::TranslateCaption(caption);
  req.Text = tl::TranslateCaption(prompt);
  req.Value = value;
  return tl::Dialogs().Input(req, value);
}
std::string InputBox(const std::string &caption, const std::string &prompt, const std::string &defaultValue) {
  std::string v = defaultValue;
  if (!InputQuery(caption, prompt, v)) return defaultValue;
  return v;
}

// ---------------------------------------------------------------- common dialogs

bool TOpenDialog::Execute() {
  tl::DialogRequest req;
  req.kind = IsSave() ? tl::DialogRequest::SaveFile : tl::DialogRequest::OpenFile;
  req.Title = tl::TranslateCaption(FTitle);
  req.Text = FFileName;
  req.Value = FFileName;
  req.Filter = FFilter;
  req.InitialDir = FInitialDir;
  if (OnShow) OnShow(this);
  tl::DialogReply reply;
  reply.FilterIndex = FFilterIndex;
  bool ok = tl::Dialogs().File(req, reply);
  if (OnClose) OnClose(this);
  if (!ok) return false;
  FFileName = reply.Value;
  if (!FDefaultExt.empty() && FFileName.find('.', FFileName.find_last_of("/\\") + 1) == std::string::npos)
    FFileName += "." + FDefaultExt;
  FFiles.Clear();
  if (reply.Files.empty()) FFiles.Add(FFileName);
  for (auto &f : reply.Files) FFiles.Add(f);
  if (reply.FilterIndex > 0) FFilterIndex = reply.FilterIndex;
  return true;
}

bool TColorDialog::Execute() {
  tl::DialogRequest req;
  req.kind = tl::DialogRequest::Color;
  return tl::Dialogs().Color(req, FColor);
}

bool TFontDialog::Execute() {
  tl::DialogRequest req;
  req.kind = tl::DialogRequest::Font;
  return tl::Dialogs().Font(req, FFont);
}

bool TPrintDialog::Execute() {
  tl::DialogRequest req;
  req.kind = tl::DialogRequest::Print;
  req.Text = FPrinter;
  tl::DialogReply reply;
  reply.Copies = FCopies;
  if (!tl::Dialogs().Print(req, reply)) return false;
  FCopies = reply.Copies;
  if (!reply.Value.empty()) FPrinter = reply.Value;
  return true;
}

bool SelectDirectory(const std::string &caption, const std::string &root, std::string &dir) {
  tl::DialogRequest req;
  req.kind = tl::DialogRequest::Folder;
  req.Title = tl::TranslateCaption(caption);
  req.InitialDir = dir.empty() ? root : dir;
  std::string folder = req.InitialDir;
  if (!tl::Dialogs().Folder(req, folder)) return false;
  dir = folder;
  return true;
}

void StandardMessagePicture(TMsgDlgType kind, int size, TPicture *picture) {
  if (!picture) return;
  QStyle::StandardPixmap which;
  switch (kind) {
  case mtWarning: which = QStyle::SP_MessageBoxWarning; break;
  case mtError: which = QStyle::SP_MessageBoxCritical; break;
  case mtInformation: which = QStyle::SP_MessageBoxInformation; break;
  case mtConfirmation: which = QStyle::SP_MessageBoxQuestion; break;
  default: picture->SetGraphic(nullptr); return;
  }
  QStyle *style = QApplication::style();
  QImage image = style ? style->standardIcon(which).pixmap(size, size).toImage() : QImage();
  if (image.isNull()) {
    picture->SetGraphic(nullptr);
    return;
  }
  // Icons come in the sizes the style draws; the asked size is kept whatever they are.
  if (image.width() != size || image.height() != size)
    image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  TBitmap bitmap;
  tl::vcl::ImageOf(&bitmap) = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  picture->SetGraphic(&bitmap);
}
