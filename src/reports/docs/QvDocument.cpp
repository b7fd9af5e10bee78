#include "reports/docs/QvDocument.h"

#include <algorithm>
#include <cmath>

#include "db/DBUtils.h"
#include "db/DBHooks.h"
#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/grid/dxDBGrid.h"
#include "platform/print/Printers.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/controls/ScaledPanel.h"
#include "ui/un_Translate.h"

TL_DECLARE_EXCEPTION(EAbstractError, Exception)

void AbstractError() { throw EAbstractError("Abstract Error"); }

TL_IMPLEMENT_COMPONENT(TQvDxMemData, TkbmMemTable)
TL_REGISTER_CLASS(TQvDxMemData)
TL_IMPLEMENT_FORM(TQvDocument, TFrmQuorvanel)
TL_IMPLEMENT_FORM(TIfProjectDoc, TQvDocument)
TL_IMPLEMENT_FORM(TIfBasicDoc, TIfProjectDoc)
TL_IMPLEMENT_FORM(TQvrepmemo, TIfProjectDoc)

namespace {

void TellAsIs(const std::string &text) { tl::db::Tell(tl::db::ApplicationTitle(), text, 2); }

// The end of the RTF group that starts at the stream's position (the group's last "}"
// included); escaped braces and binary runs do not count.
std::string ReadRtfGroup(TStream &s) {
  std::string out;
  int depth = 0;
  bool started = false;
  while (s.Position() < s.Size()) {
    char c = static_cast<char>(s.ReadByte());
    out.push_back(c);
    if (c == '\\' && s.Position() < s.Size()) {
      char n = static_cast<char>(s.ReadByte());
      out.push_back(n);
      if (n == 'b') {
        // \binN: N raw bytes follow the control word.
        std::string word = "b";
        while (s.Position() < s.Size()) {
          char d = static_cast<char>(s.ReadByte());
          out.push_back(d);
          if (!std::isalnum(static_cast<unsigned char>(d))) break;
          word.push_back(d);
        }
        if (word.rfind("bin", 0) == 0 && word.size() > 3) {
          long n2 = std::strtol(word.c_str() + 3, nullptr, 10);
          if (n2 > 0) out += s.ReadString(std::min<int64_t>(n2, s.Size() - s.Position()));
        }
      }
      continue;
    }
    if (c == '{') {
      ++depth;
      started = true;
    } else if (c == '}') {
      if (--depth == 0 && started) return out;
    } else if (!started && !std::isspace(static_cast<unsigned char>(c))) {
      throw EReadError("Stream read error");
    }
  }
  throw EReadError("Stream read error");
}

// The size of a BMP stream from its file header.
std::string ReadBmp(TStream &s) {
  std::string head = s.ReadString(6);
  if (head.size() < 6 || head[0] != 'B' || head[1] != 'M') throw EReadError("Stream read error");
  uint32_t size = static_cast<uint8_t>(head[2]) | static_cast<uint8_t>(head[3]) << 8 |
                  static_cast<uint8_t>(head[4]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(head[5])) << 24;
  if (size < 6 || size - 6 > s.Size() - s.Position()) throw EReadError("Stream read error");
  return head + s.ReadString(size - 6);
}

} // namespace

// ---------------------------------------------------------------- TQvDxMemData

void TQvDxMemData::CopyRecords(TDataSet *Source, int Count) {
  if (!Source || Source->Fields().Count() == 0 || !Source->Active()) return;
  if (Fields().Count() < 2 && FieldDefs().Count() < 2) {
    Close();
    FieldDefs().Clear();
    CreateTableAs(Source, mtcpoStructure);
  }
  // Disabling counts: each side gets back exactly the state it had.
  Source->DisableControls();
  DisableControls();
  try {
    if (!Active()) Open();
    for (int n = 0; n < Count && !Source->Eof(); ++n) {
      Append();
      for (int i = 0; i < Fields().Count(); ++i) {
        TField *mine = Fields()[i];
        TField *theirs = Source->FindField(mine->FieldName());
        if (theirs && theirs->DataType() == mine->DataType()) mine->SetValue(theirs->Value());
      }
      Post();
      Source->Next();
    }
  } catch (...) {
    Source->EnableControls();
    EnableControls();
    throw;
  }
  Source->EnableControls();
  EnableControls();
}

TField *TQvDxMemData::AddField(const std::string &Name, int Kind, int Size) {
  TField *f = nullptr;
  switch (Kind) {
  case 1: f = new TStringField(this), static_cast<TStringField *>(f)->SetSize(Size); break;
  case 3:
  case 14: f = new TIntegerField(this); break;
  case 5: f = new TBooleanField(this); break;
  case 6: f = new TFloatField(this); break;
  case 11: f = new TDateTimeField(this); break;
  case 15: f = new TBlobField(this); break;
  case 16: f = new TMemoField(this); break;
  default: return nullptr;
  }
  f->SetFieldName(Name);
  f->SetName(this->Name() + Name);
  f->SetDataSet(this);
  f->SetVisible(true);
  return f;
}

// ---------------------------------------------------------------- TQvDocument

TQvDocument::TQvDocument(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
TQvDocument::TQvDocument(TComponent *AOwner, int V1, int V2, int V3)
    : TFrmQuorvanel(AOwner), Value1(V1), Value2(V2), Value3(V3) {}
TQvDocument::~TQvDocument() = default;

void TQvDocument::Notification(TComponent *component, TOperation operation) {
  TFrmQuorvanel::Notification(component, operation);
  if (operation != opRemove) return;
  std::erase(DataSets, component);
  if (Texts) std::erase(*Texts, component);
  if (Images) std::erase(*Images, component);
}

void TQvDocument::EnsureTexts() {
  if (!Texts) Texts = std::make_unique<std::vector<TRichEdit *>>();
}
void TQvDocument::EnsureImages() {
  if (!Images) Images = std::make_unique<std::vector<TImage *>>();
}

void TQvDocument::ClearContent() {
  for (auto *ds : std::vector<TQvDxMemData *>(DataSets)) delete ds;
  DataSets.clear();
  if (Texts)
    for (auto *t : std::vector<TRichEdit *>(*Texts)) t->Free();
  if (Images)
    for (auto *i : std::vector<TImage *>(*Images)) i->Free();
  if (Texts) Texts->clear();
  if (Images) Images->clear();
}

void TQvDocument::WriteDataSets(TStream &s) {
  s.WriteInt32(static_cast<int32_t>(DataSets.size()));
  for (auto *ds : DataSets) {
    const std::string &name = ds->Name();
    if (name.size() < 256) {
      s.WriteByte(6);
      s.WriteByte(static_cast<uint8_t>(name.size()));
    } else {
      s.WriteByte(12);
      s.WriteInt32(static_cast<int32_t>(name.size()));
    }
    s.WriteString(name);
    // Each set carries its length, so that a reader always finds the next one (a closed set
    // is written empty).
    TMemoryStream content;
    if (ds->Active()) ds->SaveToStream(content);
    s.WriteInt32(static_cast<int32_t>(content.Size()));
    content.SetPosition(0);
    if (content.Size() > 0) s.CopyFrom(content, content.Size());
  }
}

void TQvDocument::ReadDataSets(TStream &s) {
  int32_t n = s.ReadInt32();
  if (n < 0 || n > s.Size() - s.Position()) throw EReadError("Stream read error");
  for (int i = 0; i < n; ++i) {
    uint8_t tag = s.ReadByte();
    std::string name;
    if (tag == 6) {
      name = s.ReadString(s.ReadByte());
    } else if (tag == 12) {
      int32_t len = s.ReadInt32();
      if (len < 0 || len > s.Size() - s.Position()) throw EReadError("Stream read error");
      name = s.ReadString(len);
    } else {
      TellAsIs("Error reading stream");
    }
    int32_t len = s.ReadInt32();
    if (len < 0 || len > s.Size() - s.Position()) throw EReadError("Stream read error");
    auto *ds = new TQvDxMemData(this);
    if (!name.empty() && !FindComponent(name)) ds->SetName(name);
    DataSets.push_back(ds);
    if (len > 0) {
      TMemoryStream content;
      content.CopyFrom(s, len);
      content.SetPosition(0);
      ds->LoadFromStream(content);
    }
    BindDataSet(ds);
  }
}

void TQvDocument::CreateFromStream(TStream &Stream) {
  try {
    ReadDataSets(Stream);
  } catch (Exception &) {
    // What was read so far stays.
  }
}

void TQvDocument::SaveToStream(TStream &Stream) { WriteDataSets(Stream); }

std::string TQvDocument::SaveToBytes() {
  TMemoryStream s;
  try {
    WriteDataSets(s);
    s.WriteInt32(Texts ? static_cast<int32_t>(Texts->size()) : 0);
    if (Texts)
      for (auto *t : *Texts) {
        s.WriteInt32(0);
        s.WriteInt32(t->Left());
        s.WriteInt32(t->Top());
        s.WriteInt32(t->Width());
        s.WriteInt32(t->Height());
        try {
          s.WriteString(t->RichText());
        } catch (Exception &) {
          TellAsIs("error writing text");
        }
      }
    s.WriteInt32(Images ? static_cast<int32_t>(Images->size()) : 0);
    if (Images)
      for (auto *img : *Images) {
        s.WriteInt32(1);
        s.WriteInt32(img->Left());
        s.WriteInt32(img->Top());
        s.WriteInt32(img->Width());
        s.WriteInt32(img->Height());
        TBitmap bmp;
        if (img->Picture()->Graphic()) bmp.Assign(img->Picture()->Graphic());
        s.WriteString(bmp.SaveToBytes("BMP"));
      }
  } catch (Exception &) {
    // The writing ends here; what stands is kept.
  }
  s.SetPosition(0);
  return s.ReadRest();
}

void TQvDocument::SaveToField(TField *Field) {
  TDataSet *ds = Field->DataSet();
  std::unique_ptr<TStream> blob = ds->CreateBlobStream(Field, bmWrite);
  blob->WriteString(SaveToBytes());
}

void TQvDocument::LoadFromBytes(const std::string &bytes) {
  ClearContent();
  if (bytes.size() <= 1) return;
  TStringStream s(bytes);
  try {
    ReadDataSets(s);
    int32_t t = s.ReadInt32();
    for (int i = 0; i < t; ++i) {
      s.ReadInt32(); // the tag
      int l = s.ReadInt32(), tp = s.ReadInt32(), w = s.ReadInt32(), h = s.ReadInt32();
      std::string rtf = ReadRtfGroup(s);
      auto *re = new TRichEdit(this);
      re->SetParent(this);
      re->SetBorderStyle(bsNone);
      re->SetBounds(l, tp, w, h);
      try {
        re->SetRichText(rtf);
        re->SetModified(false);
      } catch (Exception &) {
        TellAsIs("error assign text");
      }
      EnsureTexts();
      Texts->push_back(re);
    }
    int32_t p = s.ReadInt32();
    for (int i = 0; i < p; ++i) {
      s.ReadInt32();
      int l = s.ReadInt32(), tp = s.ReadInt32(), w = s.ReadInt32(), h = s.ReadInt32();
      std::string bmp = ReadBmp(s);
      auto *img = new TImage(this);
      img->SetDragMode(dmAutomatic);
      img->SetAutoSize(true);
      img->SetBounds(l, tp, w, h);
      TBitmap b;
      b.LoadFromBytes(bmp);
      img->Picture()->SetGraphic(&b);
      EnsureImages();
      Images->push_back(img);
    }
  } catch (Exception &) {
    // Other read errors leave the document with what was read so far.
  }
}

void TQvDocument::CreateFromField(TField *Field) {
  std::string bytes;
  if (Field && !Field->IsNull()) bytes = Field->AsString();
  LoadFromBytes(bytes);
}

// ---------------------------------------------------------------- page areas

void TPageArea::Measure() {
  if (FPrinter) {
    TPrinter *p = Printer();
    const int dpi = p->Resolution();
    Points.Width = p->PaperWidthPx();
    Points.Height = p->PaperHeightPx();
    Points.X = p->MmToPx(p->PageSetup().MarginLeft);
    Points.Y = p->MmToPx(p->PageSetup().MarginTop);
    Metric.Width = Points.Width / double(dpi) * 2.54;
    Metric.Height = Points.Height / double(dpi) * 2.54;
    Metric.X = Points.X / double(dpi) * 2.54;
    Metric.Y = Points.Y / double(dpi) * 2.54;
  } else {
    Points = TPageAreaPoints{Screen->Width(), Screen->Height(), 0, 0};
    Metric = {Points.Width / 96.0 * 2.54, Points.Height / 96.0 * 2.54, 0, 0};
  }
}

void TPageArea::SetMargins(double Top, double Left) {
  if (Metric.Width <= 0 || Metric.Height <= 0) return;
  Points.X = static_cast<int>(std::trunc((Left - Metric.X) * FDocument->DocWidth() / Metric.Width));
  Points.Y = static_cast<int>(std::trunc((Top - Metric.Y) * FDocument->DocHeight() / Metric.Height));
}

// ---------------------------------------------------------------- TIfProjectDoc

TIfProjectDoc::TIfProjectDoc(TComponent *AOwner) : TQvDocument(AOwner) {}
TIfProjectDoc::TIfProjectDoc(TComponent *AOwner, int) : TQvDocument(AOwner) {}
TIfProjectDoc::~TIfProjectDoc() = default;

void TIfProjectDoc::CreateComponents() {
  TQvDocument::CreateComponents();
  SetColor(clWhite);
  SetClientWidth(FDocWidth);
  SetClientHeight(FDocHeight);
  auto area = [this](TScaledPanel *&p, const char *name, TAlign align, int height) {
    p = new TScaledPanel(this);
    p->SetName(name);
    p->SetParent(this);
    p->SetAlign(align);
    p->SetHeight(height);
    p->SetColor(clWhite);
    p->SetBevelOuter(bvNone);
    p->SetCaption("");
  };
  area(PnlHeader, "PnlHeader", alTop, 106);
  area(PnlFooter, "PnlFooter", alBottom, 24);
  area(PnlMain, "PnlMain", alClient, 0);
  DocTitle = new TLabel(this);
  DocTitle->SetName("DocTitle");
  DocTitle->SetParent(PnlHeader);
  DocTitle->SetAlign(alTop);
  DocTitle->SetHeight(24);
  DocTitle->SetCaption("");

  PopupDocument = new TPopupMenu(this);
  PopupDocument->SetName("PopupDocument");
  Objectinvoegen1 = NewItem(this, "Object invoegen", 0, [this](TObject *s) { Objectinvoegen1Click(s); }, "Objectinvoegen1");
  Tekstinvoegen1 = NewItem(this, "Tekst invoegen", 0, [this](TObject *s) { Tekstinvoegen1Click(s); }, "Tekstinvoegen1");
  Plakken1 = NewItem(this, "Plakken", 0, [this](TObject *s) { Plakken1Click(s); }, "Plakken1");
  PopupDocument->Items()->Add(Objectinvoegen1);
  PopupDocument->Items()->Add(Tekstinvoegen1);
  PopupDocument->Items()->Add(Plakken1);
  PnlMain->SetPopupMenu(PopupDocument);
  ImageTextPopUp = new TPopupMenu(this);
  ImageTextPopUp->SetName("ImageTextPopUp");
  Move1 = NewItem(this, "Move", 0, [this](TObject *s) { Move1Click(s); }, "Move1");
  Delete1 = NewItem(this, "Delete", 0, [this](TObject *s) { Delete1Click(s); }, "Delete1");
  Resize1 = NewItem(this, "Resize", 0, {}, "Resize1");
  ImageTextPopUp->Items()->Add(Move1);
  ImageTextPopUp->Items()->Add(Delete1);
  ImageTextPopUp->Items()->Add(Resize1);
  PnlMain->OnDragOver = [this](TObject *s, TObject *src, int x, int y, TDragState st, bool &a) {
    PnlMainDragOver(s, src, x, y, st, a);
  };
  PnlMain->OnDragDrop = [this](TObject *s, TObject *src, int x, int y) { PnlMainDragDrop(s, src, x, y); };
  OpenPictureDialog1 = new TOpenDialog(this);
  OpenPictureDialog1->SetName("OpenPictureDialog1");

  QryLand = new TUniQvQuery(this);
  QryLand->SetName("QryLand");
  QryLand->SetDatabaseName(DefaultDatabaseName);
  QryLand->SQL()->SetText("select * from tbl_descriptions where ds_group=\"LND\"");
  QryNawgegevens = new TUniQvQuery(this);
  QryNawgegevens->SetName("QryNawgegevens");
  QryNawgegevens->SetDatabaseName(DefaultDatabaseName);

  ZoomPercentage = 1;
  ScaledPainting = false;
  FOrientation = 0;
  Printing = false;
  PrinterArea = std::make_unique<TPageArea>(this, true);
  ScreenArea = std::make_unique<TPageArea>(this, false);
  SetStyleName("qvwhite");
}

void TIfProjectDoc::FormCreate(TObject *Sender) {
  TQvDocument::FormCreate(Sender);
  SetScaledPainting(false);
  PnlHeader->SetPickUpMode(true);
  PnlMain->SetPickUpMode(true);
  PnlFooter->SetPickUpMode(true);
}

void TIfProjectDoc::FormClose(TObject *Sender, TCloseAction &Action) {
  TQvDocument::FormClose(Sender, Action);
  if (FormStyle() == fsMDIChild) Action = caFree;
}

void TIfProjectDoc::BindDataSet(TQvDxMemData *DataSet) {
  if (DataSet->Name() == "Regels") Regels = DataSet;
}

void TIfProjectDoc::SetScaledPainting(bool Value) {
  ScaledPainting = Value;
  for (auto *p : {PnlHeader, PnlMain, PnlFooter})
    if (p) p->Scaled = Value;
}

bool TIfProjectDoc::IsEmpty() {
  if (LineDataState != 0) return false;
  return !Regels || !Regels->Active() || Regels->RecordCount() == 0;
}

void TIfProjectDoc::SetOrientation(int Value) {
  FOrientation = Value;
  if (Value == 0) {
    FDocHeight = 1220;
    FDocWidth = 850;
  } else {
    FDocHeight = 850;
    FDocWidth = 1220;
  }
  SetClientWidth(FDocWidth);
  SetClientHeight(FDocHeight);
}

void TIfProjectDoc::RescaleAreas(double Factor) {
  for (auto *p : {PnlHeader, PnlFooter}) p->SetHeight(static_cast<int>(std::lround(p->Height() * Factor)));
}

void TIfProjectDoc::Scale(double HeightFactor, double Factor) {
  ZoomFactor = Factor;
  FDocWidth = static_cast<int>(std::lround(FDocWidth * Factor));
  FDocHeight = static_cast<int>(std::lround(FDocHeight * HeightFactor * Factor));
  SetClientWidth(FDocWidth);
  SetClientHeight(FDocHeight);
  RescaleAreas(Factor);
}

void TIfProjectDoc::ScaleMainArea() { PnlMain->Realign(); }

void TIfProjectDoc::SetDocumentInfo(int Kind, int Number, const std::string &Name) {
  DocumentKind = Kind;
  DocumentNumber = Number;
  DocumentName = Name;
  DocumentInfoChanged();
}

void TIfProjectDoc::NextPage() {
  if (OnPageChange) OnPageChange(this);
}
void TIfProjectDoc::PreviousPage() {
  if (OnPageChange) OnPageChange(this);
}

void TIfProjectDoc::SaveToStream(TStream &Stream) {
  if (Regels && Regels->Active() && Regels->RecordCount() > 0) TQvDocument::SaveToStream(Stream);
}

void TIfProjectDoc::GiveImageBehaviour(TImage *Image) {
  Image->SetParent(PnlMain);
  Image->SetAutoSize(true);
  Image->SetDragMode(dmAutomatic);
  Image->SetTransparent(true);
  Image->OnDragOver = PnlMain->OnDragOver;
  Image->OnDragDrop = PnlMain->OnDragDrop;
  Image->OnMouseDown = [this](TObject *s, TMouseButton b, TShiftState sh, int x, int y) { PnlMainMouseDown(s, b, sh, x, y); };
}

void TIfProjectDoc::GiveTextBehaviour(TRichEdit *Text) {
  Text->SetParent(PnlMain);
  Text->SetBorderStyle(bsNone);
  Text->SetDragMode(dmManual);
  Text->OnDragOver = PnlMain->OnDragOver;
  Text->OnDragDrop = PnlMain->OnDragDrop;
  Text->SetPopupMenu(ImageTextPopUp);
  if (!Printing)
    Text->OnMouseDown = [this](TObject *s, TMouseButton b, TShiftState sh, int x, int y) { PnlMainMouseDown(s, b, sh, x, y); };
}

void TIfProjectDoc::BindImages() {
  if (Images)
    for (auto *img : *Images) GiveImageBehaviour(img);
}

void TIfProjectDoc::LoadDocument() {
  if (!WorkflowRow || !WorkflowRow->Active()) return;
  TField *f = WorkflowRow->FindField("WF_DOCUMENT");
  if (!f || f->IsNull()) return;
  CreateFromField(f);
  BindImages();
  if (Texts)
    for (auto *t : *Texts) GiveTextBehaviour(t);
  Modified = false;
}

void TIfProjectDoc::SaveDocument() {
  if (!WorkflowRow || !WorkflowRow->Active()) return;
  WorkflowRow->Edit();
  SaveToField(WorkflowRow->FieldByName("WF_DOCUMENT"));
  WorkflowRow->FieldByName("WF_HANDMATIG")->SetAsInteger(1);
  WorkflowRow->Post();
  if (WorkflowRow->BeforeClose) WorkflowRow->BeforeClose(WorkflowRow);
  Modified = false;
}

void TIfProjectDoc::Objectinvoegen1Click(TObject *Sender) {
  if (!OpenPictureDialog1->Execute()) return;
  EnsureImages();
  auto *img = new TImage(this);
  img->Picture()->LoadFromFile(OpenPictureDialog1->FileName());
  GiveImageBehaviour(img);
  img->SetBounds((PnlMain->Width() - img->Picture()->Width()) / 2, 300, img->Picture()->Width(), img->Picture()->Height());
  Images->push_back(img);
  Modified = true;
}

void TIfProjectDoc::Tekstinvoegen1Click(TObject *Sender) {
  EnsureTexts();
  auto *re = new TRichEdit(this);
  GiveTextBehaviour(re);
  re->SetBounds(10, ContentHeight() + 20, PnlMain->Width() - 20, 600);
  if (re->CanFocus()) re->SetFocus();
  ActiveTextBlock = re;
  Texts->push_back(re);
  Modified = true;
}

void TIfProjectDoc::Plakken1Click(TObject *Sender) {
  // Nothing to paste when the clipboard holds no picture.
  if (!Clipboard()->HasFormat(CF_BITMAP)) return;
  TBitmap bmp;
  bmp.Assign(Clipboard());
  if (bmp.Empty()) return;
  EnsureImages();
  auto *img = new TImage(this);
  img->Picture()->SetGraphic(&bmp);
  GiveImageBehaviour(img);
  const int w = bmp.Width(), h = bmp.Height();
  img->SetBounds((PnlMain->Width() - w) / 2, ContentHeight() + (PnlMain->Height() - ContentHeight()) / 2 - h / 2, w, h);
  Images->push_back(img);
  Modified = true;
}

void TIfProjectDoc::PnlMainDragOver(TObject *, TObject *, int, int, TDragState, bool &Accept) { Accept = true; }

void TIfProjectDoc::PnlMainDragDrop(TObject *Sender, TObject *Source, int X, int Y) {
  auto *c = dynamic_cast<TControl *>(Source);
  if (c && (dynamic_cast<TImage *>(c) || dynamic_cast<TRichEdit *>(c))) {
    c->SetLeft(X);
    c->SetTop(Y);
  }
  Modified = true;
}

TControl *TIfProjectDoc::PopupTarget() const {
  return dynamic_cast<TControl *>(ImageTextPopUp->PopupComponent());
}

void TIfProjectDoc::Move1Click(TObject *Sender) {
  if (TControl *c = PopupTarget()) c->BeginDrag(true);
}

void TIfProjectDoc::Delete1Click(TObject *Sender) {
  TControl *c = PopupTarget();
  if (auto *img = dynamic_cast<TImage *>(c)) {
    if (Images) std::erase(*Images, img);
    img->Free();
  } else if (auto *re = dynamic_cast<TRichEdit *>(c)) {
    if (Texts) std::erase(*Texts, re);
    if (ActiveTextBlock == re) ActiveTextBlock = nullptr;
    re->Free();
  }
  Modified = true;
}

void TIfProjectDoc::PnlMainMouseDown(TObject *Sender, TMouseButton Button, TShiftState, int, int) {
  if (auto *img = dynamic_cast<TImage *>(Sender)) {
    img->BeginDrag(false);
  } else if (auto *re = dynamic_cast<TRichEdit *>(Sender)) {
    ActiveTextBlock = re;
  }
}

void TIfProjectDoc::PaintDocument(TCanvas *Canvas, int X, int Y) { PaintTo(Canvas, X, Y); }

void TIfProjectDoc::PreparePrinting() {
  Printer()->SetOrientation(FOrientation == 0 ? poPortrait : poLandscape);
  Scale(0.75, Printer()->Resolution() / 96.0);
}

void TIfProjectDoc::PrintDocument() {
  Printing = true;
  TPrinter *p = Printer();
  p->SetTitle("Quorvanel : " + DocTitle->Caption());
  CurrentPage = 0;
  p->SetOrientation(FOrientation == 0 ? poPortrait : poLandscape);
  p->BeginDoc();
  try {
    if (OnBeforePrint) OnBeforePrint(this);
    for (int i = 0; i < FPageCount; ++i) {
      GoToPage(i);
      if (OnPageChange) OnPageChange(this);
      // The page is drawn as it stands on screen and stretched onto 95% of the printable
      // page, its top left corner at the printer area's margin point.
      TBitmap page(FDocWidth, FDocHeight);
      page.Canvas()->Brush()->SetColor(clWhite);
      page.Canvas()->FillRect(Rect(0, 0, FDocWidth, FDocHeight));
      PaintDocument(page.Canvas(), 0, 0);
      const int x = std::max(0, PrinterArea->Points.X), y = std::max(0, PrinterArea->Points.Y);
      p->Canvas()->StretchDraw(Rect(x, y, x + static_cast<int>(0.95 * p->PageWidth()),
                                    y + static_cast<int>(0.95 * p->PageHeight())),
                               &page);
      if (OnPagePrinted) OnPagePrinted(this);
      if (i < FPageCount - 1) p->NewPage();
    }
    if (OnAfterPrint) OnAfterPrint(this);
  } catch (...) {
    p->Abort();
    Printing = false;
    throw;
  }
  p->EndDoc();
  Printing = false;
}

void TIfProjectDoc::PrintRecord(bool) {
  PreparePrinting();
  CurrentPage = 0;
  TPrinter *p = Printer();
  p->BeginDoc();
  for (int i = 0; i < FPageCount; ++i) {
    GoToPage(i);
    PaintDocument(p->Canvas(), 250, 300);
    if (i < FPageCount - 1) p->NewPage();
  }
  p->EndDoc();
}

// ---------------------------------------------------------------- TIfBasicDoc

TIfBasicDoc::TIfBasicDoc(TComponent *AOwner) : TIfProjectDoc(AOwner) {}
TIfBasicDoc::~TIfBasicDoc() { ReleaseLines(); }

void TIfBasicDoc::ReleaseLines() {
  if (!FHookedLines) return;
  FHookedLines->AfterInsert = std::move(FPreviousAfterInsert);
  FPreviousAfterInsert = nullptr;
  if (FHookedLines->Owner() != this && FHookedLines != LineSource) RemoveFreeNotification(FHookedLines);
  FHookedLines = nullptr;
}

void TIfBasicDoc::Notification(TComponent *component, TOperation operation) {
  if (operation == opRemove) {
    if (component == FHookedLines) {
      FHookedLines = nullptr;
      FPreviousAfterInsert = nullptr;
    }
    if (component == LineSource) LineSource = nullptr;
  }
  TIfProjectDoc::Notification(component, operation);
}

void TIfBasicDoc::CreateComponents() {
  TIfProjectDoc::CreateComponents();
  DSDBX = new TDataSource(this);
  DSDBX->SetName("DSDBX");
  DBXData = new TdxDBGrid(this);
  DBXData->SetName("DBXData");
  DBXData->SetParent(PnlMain);
  DBXData->SetAlign(alTop);
  DBXData->SetDataSource(DSDBX);
  DBXData->SetOptionsView(edgoBandHeaderWidth);
  SaveDialog = new TSaveDialog(this);
  SaveDialog->SetName("SaveDialog");
  SaveDialog->SetFilter("Excel|*.xls");
  Exportexcel1 = NewItem(this, "Export excel", 0, [this](TObject *s) { Exportexcel1Click(s); }, "Exportexcel1");
  Maildocumentexcel1 =
      NewItem(this, "Mail document (excel)", 0, [this](TObject *s) { Maildocumentexcel1Click(s); }, "Maildocumentexcel1");
  PopupDocument->Items()->Add(Exportexcel1);
  PopupDocument->Items()->Add(Maildocumentexcel1);
  RowsOnLastPage = -1;
  SetOrientation(0);
  CurrentPage = 0;
  InsertCorrection = 0;
}

TDataSet *TIfBasicDoc::LinesDataSet() const {
  if (LineSource) return LineSource;
  return Regels;
}

void TIfBasicDoc::ZoomIn() { TIfProjectDoc::Scale(1.0, 1.2); }
void TIfBasicDoc::ZoomOut() { TIfProjectDoc::Scale(1.0, 1 / 1.2); }

void TIfBasicDoc::SetLinesSource(TDataSource *DataSource) {
  if (FHookedLines && FHookedLines == LineSource) ReleaseLines();
  if (LineSource && LineSource->Owner() != this) RemoveFreeNotification(LineSource);
  LineSource = DataSource ? DataSource->DataSet() : nullptr;
  if (LineSource && LineSource->Owner() != this) FreeNotification(LineSource);
}

void TIfBasicDoc::ExportHtml(const std::string &) { AbstractError(); }

void TIfBasicDoc::ExportExcel(const std::string &FileName) {
  TDataSource *shown = DBXData->DataSource();
  // All rows, not only the page's: the grid looks at the whole line set while it exports.
  TDataSource all(nullptr);
  all.SetDataSet(LinesDataSet());
  DBXData->SetDataSource(&all);
  try {
    ExportGridToXLSX(FileName, DBXData);
  } catch (...) {
    DBXData->SetDataSource(shown);
    throw;
  }
  DBXData->SetDataSource(shown);
}

void TIfBasicDoc::ExportGridHtml(const std::string &FileName) {
  TDataSource *shown = DBXData->DataSource();
  TDataSource all(nullptr);
  all.SetDataSet(LinesDataSet());
  DBXData->SetDataSource(&all);
  try {
    ExportGridToHTML(FileName, DBXData);
  } catch (...) {
    DBXData->SetDataSource(shown);
    throw;
  }
  DBXData->SetDataSource(shown);
}

void TIfBasicDoc::NextPage() {
  GoToPage(CurrentPage + 1);
  TIfProjectDoc::NextPage();
}

void TIfBasicDoc::PreviousPage() {
  if (CurrentPage > 0) GoToPage(CurrentPage - 1);
  TIfProjectDoc::PreviousPage();
}

int TIfBasicDoc::ContentHeight() { return DBXData ? DBXData->Height() : 0; }

void TIfBasicDoc::SetOrientation(int Value) {
  PrinterArea->Measure();
  PrinterArea->SetMargins(2, 2);
  ScreenArea->Measure();
  TIfProjectDoc::SetOrientation(Value);
  FitGridToPage();
  RowsPerPage = (GridHeight - HeaderHeight) / (RowHeight + 1);
}

void TIfBasicDoc::BindLines() {
  if (auto *r = dynamic_cast<TDataSet *>(FindComponent("Regels"))) {
    DSDBX->SetDataSet(r);
    DSDBX->SetAutoEdit(true);
  }
}

void TIfBasicDoc::SetDocumentInfo(int Kind, int Number, const std::string &Name) {
  TIfProjectDoc::SetDocumentInfo(Kind, Number, Name);
  OpenData();
  GoToPage(0);
}

void TIfBasicDoc::OpenData() {
  LineDataState = 1;
  if (TDataSet *ds = LinesDataSet()) {
    ReleaseLines();
    FHookedLines = ds;
    FPreviousAfterInsert = ds->AfterInsert;
    if (ds->Owner() != this) FreeNotification(ds);
    ds->AfterInsert = [this](TDataSet *) {
      InsertCorrection = 1;
      GoToPage(CurrentPage - 1);
      InsertCorrection = 0;
    };
    ds->Open();
    if (OnLinesOpened) OnLinesOpened(this);
    CalcPageCount();
  }
  if (OnPageChange) OnPageChange(this);
}

void TIfBasicDoc::CloseData() {
  ReleaseLines();
  if (TDataSet *ds = LinesDataSet()) ds->Close();
  LineDataState = -1;
}

int TIfBasicDoc::CalcPageCount() {
  TDataSet *ds = LinesDataSet();
  const int n = ds && ds->Active() ? ds->RecordCount() : 0;
  if (RowsPerPage <= 0) {
    FPageCount = 0;
    return 0;
  }
  FPageCount = n / RowsPerPage;
  if (n % RowsPerPage > 0) {
    ++FPageCount;
    RowsOnLastPage = n % RowsPerPage;
  } else {
    RowsOnLastPage = n > 0 ? RowsPerPage : 0;
  }
  return FPageCount;
}

void TIfBasicDoc::FitGridToPage() {
  const int h = FDocHeight - PnlHeader->Height() - PnlFooter->Height() - HeaderHeight;
  GridHeight = (h / RowHeight) * RowHeight + HeaderHeight;
  DBXData->SetHeight(GridHeight);
}

void TIfBasicDoc::FitGridToLastPage() {
  GridHeight = (RowHeight + 1) * std::max(0, RowsOnLastPage) + HeaderHeight;
  DBXData->SetHeight(GridHeight);
  if (PnlMain->Height() < GridHeight) PnlMain->SetHeight(GridHeight);
}

void TIfBasicDoc::GoToPage(int a) {
  if (a < FPageCount - 1) {
    if (a < 0) a = 0;
    FitGridToPage();
  } else {
    if (a > 0) a = std::max(0, FPageCount - 1);
    if (a <= 0 && RowsOnLastPage == -1) {
      TDataSet *ds = DSDBX->DataSet();
      if (ds && ds->Active())
        RowsOnLastPage = ds->RecordCount() + InsertCorrection;
      else
        a = 0;
    }
    FitGridToLastPage();
  }
  if (a == 0)
    FirstVisibleRecord = 0;
  else if (a < FPageCount)
    FirstVisibleRecord = a * RowsPerPage;
  else
    FirstVisibleRecord = 0;
  CurrentPage = a;
  FillLineCopy();
}

void TIfBasicDoc::CreateLineCopy(TDataSet *DataSet) {
  delete LineCopy;
  LineCopy = new TQvDxMemData(this);
  LineCopy->SetName("LineCopy");
  LineCopy->CreateTableAs(DataSet, mtcpoStructure);
  DSDBX->SetDataSet(LineCopy);
}

void TIfBasicDoc::FillLineCopy() {
  TDataSet *src = LinesDataSet();
  if (!src || !src->Active()) return;
  if (!LineCopy) CreateLineCopy(src);
  LineCopy->EmptyTable();
  TBookmark mark = src->GetBookmark();
  src->DisableControls();
  try {
    src->First();
    src->MoveBy(FirstVisibleRecord);
    if (FirstVisibleRecord < src->RecordCount()) LineCopy->CopyRecords(src, RowsPerPage);
  } catch (...) {
    src->GotoBookmark(mark);
    src->EnableControls();
    throw;
  }
  src->GotoBookmark(mark);
  src->EnableControls();
  LineCopy->First();
}

void TIfBasicDoc::PrintRecord(bool Print) { TIfProjectDoc::PrintRecord(Print); }

void TIfBasicDoc::AskExport(bool OpenAfterwards) {
  if (!SaveDialog->Execute()) return;
  std::string name = SaveDialog->FileName();
  if (name.find(".xls") == std::string::npos) name += ".xls";
  ExportExcel(name);
  LastExportFile = name;
  if (OpenAfterwards && Application->MainForm()) {
    // The main window opens the file with its program.
    static std::string pending;
    pending = name;
    SendMessage(Application->MainForm()->Handle(), 32870, 0, reinterpret_cast<LPARAM>(&pending));
  }
}

void TIfBasicDoc::Exportexcel1Click(TObject *) { AskExport(true); }
void TIfBasicDoc::Maildocumentexcel1Click(TObject *) { AskExport(false); }

// ---------------------------------------------------------------- TQvrepmemo

void TQvrepmemo::CreateComponents() {
  TIfProjectDoc::CreateComponents();
  SetCaption("Memo print");
  memprint = new TMemo(this);
  memprint->SetName("memprint");
  memprint->SetParent(PnlMain);
  memprint->SetAlign(alClient);
  memprint->SetBorderStyle(bsNone);
}

void TQvrepmemo::GoToPage(int Index) { CurrentPage = 0; }

TL_PUBLISHED(TIfProjectDoc) {
  P.Method<TNotifyEvent>("Objectinvoegen1Click", &TIfProjectDoc::Objectinvoegen1Click);
  P.Method<TNotifyEvent>("Tekstinvoegen1Click", &TIfProjectDoc::Tekstinvoegen1Click);
  P.Method<TNotifyEvent>("Plakken1Click", &TIfProjectDoc::Plakken1Click);
  P.Method<TNotifyEvent>("Move1Click", &TIfProjectDoc::Move1Click);
  P.Method<TNotifyEvent>("Delete1Click", &TIfProjectDoc::Delete1Click);
}
TL_PUBLISHED(TIfBasicDoc) {
  P.Method<TNotifyEvent>("Exportexcel1Click", &TIfBasicDoc::Exportexcel1Click);
  P.Method<TNotifyEvent>("Maildocumentexcel1Click", &TIfBasicDoc::Maildocumentexcel1Click);
}
