#include "app/dbtools/Frm_Datapump.h"

#include "app/dbtools/DM_OpenDBImportFile.h"

#include <fstream>

#include "app/dbtools/SqlTool.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbTransaction.h"
#include "db/MachineConfig.h"
#include "platform/grid/GridPrint.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/Messages.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrmTableList, TFrmQuorvanel)
TL_IMPLEMENT_FORM(TFrmDatapump, TFrmQuorvanel)

namespace {
constexpr UINT kViewerGone = WM_APP + 0x63;
} // namespace

// ---------------------------------------------------------------- table overview

TFrmTableList::TFrmTableList(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

void TFrmTableList::CreateComponents() {
  TFrmQuorvanel::CreateComponents();

  SetCaption("Tabel overzicht");
  SetBorderStyle(bsNone);
  FDM = new TDMTablelist(this);
  FDM->SetName("DMTablelist");

  auto *top = new TPanel(this);
  top->SetName("pnlTop");
  top->SetParent(this);
  top->SetAlign(alTop);
  top->SetHeight(112);
  top->SetCaption("");
  int y = 4;
  auto edit = [&](const char *label, const char *name, int width) {
    auto *l = new TLabel(this);
    l->SetParent(top);
    l->SetBounds(4, y + 3, 90, 16);
    l->SetCaption(label);
    auto *e = new TEdit(this);
    e->SetName(name);
    e->SetParent(top);
    e->SetBounds(96, y, width, 22);
    e->SetText("");
    y += 26;
    return e;
  };
  Edtdbname = edit("Database", "Edtdbname", 220);
  btnBrowse = new TButton(this);
  btnBrowse->SetName("btnBrowse");
  btnBrowse->SetParent(top);
  btnBrowse->SetBounds(320, 4, 60, 22);
  btnBrowse->SetCaption("Browse");
  btnBrowse->OnClick = [this](TObject *) {
    TOpenDialog dlg(this);
    dlg.SetFilter("Administratie bestanden (*.idb)|*.idb|Administratie bestanden (*.gdb)|*.gdb|Alle bestanden (*.*)|*.*");
    if (dlg.Execute())
      Edtdbname->SetText(dlg.FileName());
  };
  edtservername = edit("Server", "edtservername", 220);
  edtUser = edit("User", "edtUser", 120);
  edtPassw = edit("Passw", "edtPassw", 120);
  edtPassw->SetPasswordChar('*');
  auto *typeLabel = new TLabel(this);
  typeLabel->SetParent(top);
  typeLabel->SetBounds(230, 59, 80, 16);
  typeLabel->SetCaption("Servertype");
  cmbServerType = new TComboBox(this);
  cmbServerType->SetName("cmbServerType");
  cmbServerType->SetParent(top);
  cmbServerType->SetBounds(310, 56, 90, 22);
  cmbServerType->SetStyle(csDropDownList);
  for (const auto &k : TDMTablelist::ServerTypes())
    cmbServerType->Items()->Add(k);
  cmbServerType->SetItemIndex(0);
  cmbAuthentication = new TComboBox(this);
  cmbAuthentication->SetName("cmbAuthentication");
  cmbAuthentication->SetParent(top);
  cmbAuthentication->SetBounds(230, 82, 170, 22);
  cmbAuthentication->SetStyle(csDropDownList);
  cmbAuthentication->Items()->Add("Windows");
  cmbAuthentication->Items()->Add("SQL Server Authentication");
  cmbAuthentication->SetItemIndex(0);

  ActionList = new TActionList(this);
  ActionList->SetName("ActionList");
  auto action = [this](const char *name, const char *caption, TNotifyEvent run) {
    auto *a = new TAction(this);
    a->SetName(name);
    a->SetCaption(caption);
    a->SetActionList(ActionList);
    a->OnExecute = [run](TObject *s) { run(s); };
    return a;
  };
  ActTableViewer = action("ActTableViewer", "Tabellen", [this](TObject *) { OpenViewer(); });
  ActPrint = action("ActPrint", "Afdrukvoorbeeld", [this](TObject *) {
    TdxGridReportLink link(this);
    link.SetDBGrid(dxDBGActivities);
    link.SetOrientation(poPortrait);
    link.SetReportTitle(Caption());
    link.Preview();
  });
  ActViewData = action("ActViewData", "View Data", [this](TObject *) {
    if (!FViewer)
      OpenViewer();
    if (FViewer) {
      const std::string table = CurrentTable();
      SendMessage(FViewer->Handle(), WM_APP + 0x66, 0, reinterpret_cast<LPARAM>(table.c_str()));
    }
  });
  ActDeleteallrecords = action("ActDeleteallrecords", "Delete all records", [this](TObject *) {
    ForTicked([this](const std::string &table) { FDM->ExecuteStatement("delete from " + table); });
  });
  actCountRecords = action("actCountRecords", "Count Records", [this](TObject *) {
    ForTicked([this](const std::string &table) {
      const int n = FDM->CountRows(table);
      if (FDM->dxTables->Locate("Name", Variant(table), 0)) {
        FDM->dxTables->Edit();
        FDM->dxTables->FieldByName("RecordCount")->SetAsInteger(n);
        FDM->dxTables->Post();
      }
    });
  });
  ActSelectAll = action("ActSelectAll", "Select All", [this](TObject *) {
    for (FDM->dxTables->First(); !FDM->dxTables->Eof(); FDM->dxTables->Next())
      SetTicked(FDM->dxTables->FieldByName("Name")->AsString(), true);
  });
  actDeselectAll = action("actDeselectAll", "Deselect all", [this](TObject *) {
    for (FDM->dxTables->First(); !FDM->dxTables->Eof(); FDM->dxTables->Next())
      SetTicked(FDM->dxTables->FieldByName("Name")->AsString(), false);
  });
  actExportToTextfile = action("actExportToTextfile", "Exporteer tabellen naar tekst-bestand", [this](TObject *) {
    TSaveDialog dlg(this);
    if (!dlg.Execute())
      return;
    TStringList l;
    for (const auto &t : TickedTables())
      l.Add(t);
    l.SaveToFile(dlg.FileName());
  });
  actImportFromTextFile = action("actImportFromTextFile", "Importeer tabellen uit tekst-bestand", [this](TObject *) {
    TOpenDialog dlg(this);
    if (!dlg.Execute())
      return;
    TStringList l;
    l.LoadFromFile(dlg.FileName());
    for (int i = 0; i < l.Count(); ++i)
      SetTicked(l[i], true);
  });
  // A dBase table comes into this overview's database, and the list shows it afterwards.
  Actimportdbfile = action("Actimportdbfile", "Import dbf file", [this](TObject *) {
    if (!FDM->Connected())
      return;
    TDMOpenDBImportFile import;
    import.SetDatabaseName(FDM->LogicalName());
    if (import.ImportFile())
      FDM->LoadTableList();
  });
  ActTableViewer->SetEnabled(false);
  Actimportdbfile->SetEnabled(false);

  auto *bottom = new TPanel(this);
  bottom->SetName("pnlBottom");
  bottom->SetParent(this);
  bottom->SetAlign(alBottom);
  bottom->SetHeight(32);
  bottom->SetCaption("");
  auto button = [&](const char *name, const char *caption, int left) {
    auto *b = new TButton(this);
    b->SetName(name);
    b->SetParent(bottom);
    b->SetBounds(left, 4, 90, 24);
    b->SetCaption(caption);
    return b;
  };
  BitBtn1 = button("BitBtn1", "Open", 4);
  BitBtn1->OnClick = [this](TObject *) { OpenClick(); };
  BtnClose = button("BtnClose", "Sluiten", 98);
  BtnClose->OnClick = [this](TObject *) {
    FDM->DisconnectDatabase();
    ActTableViewer->SetEnabled(false);
    Actimportdbfile->SetEnabled(false);
  };
  BitBtn2 = button("BitBtn2", "Tabellen", 192);
  BitBtn2->SetAction(ActTableViewer);

  dxDBGActivities = new TDBGrid(this);
  dxDBGActivities->SetName("dxDBGActivities");
  dxDBGActivities->SetParent(this);
  dxDBGActivities->SetAlign(alClient);
  dxDBGActivities->SetDataSource(FDM->DsTables);
  pmTables = new TPopupMenu(this);
  pmTables->SetName("pmTables");
  for (TAction *a : {ActPrint, ActViewData, static_cast<TAction *>(nullptr), ActDeleteallrecords, actCountRecords,
                     static_cast<TAction *>(nullptr), ActSelectAll, actDeselectAll, Actimportdbfile, static_cast<TAction *>(nullptr),
                     actImportFromTextFile, actExportToTextfile}) {
    auto *item = new TMenuItem(this);
    if (a)
      item->SetAction(a);
    else
      item->SetCaption("-");
    pmTables->Items()->Add(item);
  }
  dxDBGActivities->SetPopupMenu(pmTables);
  dxDBGActivities->OnKeyDown = [this](TObject *, WORD &key, TShiftState) {
    if (key == VK_SPACE && !FDM->dxTables->IsEmpty()) {
      const bool now = FDM->dxTables->FieldByName("selected")->AsBoolean();
      SetTicked(FDM->dxTables->FieldByName("Name")->AsString(), !now);
      key = 0;
    }
  };
}

void TFrmTableList::Notification(TComponent *component, TOperation operation) {
  TFrmQuorvanel::Notification(component, operation);
  if (operation == opRemove && component == FViewer)
    FViewer = nullptr;
}

void TFrmTableList::WndProc(TMessage &message) {
  if (message.Msg == kViewerGone) {
    FViewer = nullptr;
    return;
  }
  TFrmQuorvanel::WndProc(message);
}

void TFrmTableList::OpenClick() {
  const std::string kind = cmbServerType->Text();
  bool ok;
  if (UpperCase(kind) == "MYSQL" || UpperCase(kind) == "MSSQL")
    ok = FDM->ConnectDatabase(kind, Edtdbname->Text(), edtUser->Text(), edtPassw->Text(), FLogicalName,
                              edtservername->Text(),
                              cmbAuthentication->Text() == "Windows" ? "Windows" : "Server");
  else
    ok = FDM->ConnectDatabase(kind, Edtdbname->Text(), MachineConfiguration().DatabaseAdministratorUser,
                              MachineConfiguration().DatabaseAdministratorPassword, FLogicalName, "", "Windows");
  if (ok && FDM->Connected()) {
    FDM->LoadTableList();
    ActTableViewer->SetEnabled(true);
    Actimportdbfile->SetEnabled(true);
  }
}

void TFrmTableList::OpenViewer() {
  if (!FDM->Connected())
    return;
  if (FViewer) {
    FViewer->Show();
    return;
  }
  TCustomForm *v = ::CreateFormByClassName("TFrm_Viewer", Application);
  if (!v)
    return;
  FViewer = v;
  FViewer->FreeNotification(this);
  const std::string name = FDM->LogicalName();
  const std::string db = Edtdbname->Text();
  SendMessage(v->Handle(), WM_APP + 0x64, 0, reinterpret_cast<LPARAM>(name.c_str()));
  SendMessage(v->Handle(), WM_APP + 0x65, 0, 0);
  SendMessage(v->Handle(), WM_APP + 0x67, 0, reinterpret_cast<LPARAM>(Handle()));
  SendMessage(v->Handle(), WM_APP + 0x68, 0, reinterpret_cast<LPARAM>(db.c_str()));
  v->Show();
}

std::vector<std::string> TFrmTableList::TickedTables() const {
  std::vector<std::string> tables;
  TkbmMemTable *t = FDM->dxTables;
  const int keep = t->RecNo();
  for (t->First(); !t->Eof(); t->Next())
    if (t->FieldByName("selected")->AsBoolean())
      tables.push_back(Trim(t->FieldByName("Name")->AsString()));
  if (keep > 0)
    t->SetRecNo(keep);
  return tables;
}

void TFrmTableList::SetTicked(const std::string &table, bool ticked) {
  TkbmMemTable *t = FDM->dxTables;
  if (!t->Locate("Name", Variant(Trim(table)), 0))
    return;
  t->Edit();
  t->FieldByName("selected")->SetAsBoolean(ticked);
  t->Post();
}

std::string TFrmTableList::CurrentTable() const {
  return FDM->dxTables->IsEmpty() ? std::string() : Trim(FDM->dxTables->FieldByName("Name")->AsString());
}

void TFrmTableList::ForTicked(const std::function<void(const std::string &)> &work) {
  TUniQvConnection *c = FindConnection(FDM->LogicalName());
  if (!c || !FDM->Connected())
    return;
  const std::vector<std::string> tables = TickedTables();
  try {
    tl::db::TTransactionScope tx(*c);
    for (const std::string &t : tables) {
      if (!tl::dbtools::IsPlainIdentifier(t))
        throw EDatabaseError(Format(TranslateText("De tabelnaam %s kan niet worden gebruikt."), {t}));
      work(t);
    }
    tx.Commit();
  } catch (const std::exception &e) {
    // Nothing of the run stays; the user is told why.
    tl::db::Tell(tl::db::ApplicationTitle(), e.what(), 2);
  }
}

// ---------------------------------------------------------------- data pump

TFrmDatapump::TFrmDatapump(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

void TFrmDatapump::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  SetCaption("Datapump");
  SetClientWidth(1000);
  SetClientHeight(600);
  if (TCustomForm *main = Application->MainForm(); main && main->FormStyle() == fsMDIForm)
    SetFormStyle(fsMDIChild);
  OnClose = [](TObject *, TCloseAction &action) { action = caFree; };

  auto *bottom = new TPanel(this);
  bottom->SetName("pnlReport");
  bottom->SetParent(this);
  bottom->SetAlign(alBottom);
  bottom->SetHeight(120);
  bottom->SetCaption("");
  pgBar = new TProgressBar(this);
  pgBar->SetName("pgBar");
  pgBar->SetParent(bottom);
  pgBar->SetAlign(alTop);
  pgBar->SetHeight(16);
  memReport = new TMemo(this);
  memReport->SetName("memReport");
  memReport->SetParent(bottom);
  memReport->SetAlign(alClient);
  memReport->SetReadOnly(true);
  memReport->SetScrollBars(ssVertical);

  PnlSource = new TPanel(this);
  PnlSource->SetName("PnlSource");
  PnlSource->SetParent(this);
  PnlSource->SetAlign(alLeft);
  PnlSource->SetWidth(460);
  PnlSource->SetCaption("");
  PnlDestination = new TPanel(this);
  PnlDestination->SetName("PnlDestination");
  PnlDestination->SetParent(this);
  PnlDestination->SetAlign(alRight);
  PnlDestination->SetWidth(460);
  PnlDestination->SetCaption("");
  PnlDirection = new TPanel(this);
  PnlDirection->SetName("PnlDirection");
  PnlDirection->SetParent(this);
  PnlDirection->SetAlign(alClient);
  PnlDirection->SetCaption("");
  int y = 120;
  auto button = [&](const char *name, const char *caption) {
    auto *b = new TButton(this);
    b->SetName(name);
    b->SetParent(PnlDirection);
    b->SetBounds(8, y, 50, 26);
    b->SetCaption(caption);
    y += 32;
    return b;
  };
  btnCopy = button("btnCopy", ">");
  btnCopyAll = button("btnCopyAll", ">>");
  btnCopyBack = button("btnCopyBack", "<");
  btnCopyAllBack = button("btnCopyAllBack", "<<");

  auto overview = [this](TPanel *parent, const char *logicalName) -> TFrmTableList * {
    auto *o = TCustomForm::Create<TFrmTableList>(this);
    o->SetName(std::string("Frm") + logicalName);
    o->SetLogicalName(logicalName);
    o->SetParent(parent);
    o->SetAlign(alClient);
    o->Show();
    return o;
  };
  Source = overview(PnlSource, "source");
  Destination = overview(PnlDestination, "destination");
  const TMachineConfiguration &mc = MachineConfiguration();
  if (!mc.DatabaseFileName.empty())
    Source->Edtdbname->SetText(mc.ServerName + mc.FilesFolder + ServerPathDelimiter() + mc.DatabaseFileName);
  Source->DM()->SetPartner(Destination->DM());
  Destination->DM()->SetPartner(Source->DM());

  btnCopy->OnClick = [this](TObject *) {
    if (!Source->CurrentTable().empty())
      Copy(Source, {Source->CurrentTable()}, false);
  };
  btnCopyAll->OnClick = [this](TObject *) { Copy(Source, Source->TickedTables(), true); };
  btnCopyBack->OnClick = [this](TObject *) {
    if (!Destination->CurrentTable().empty())
      Copy(Destination, {Destination->CurrentTable()}, false);
  };
  btnCopyAllBack->OnClick = [this](TObject *) { Copy(Destination, Destination->TickedTables(), false); };
}

void TFrmDatapump::Copy(TFrmTableList *from, const std::vector<std::string> &tables, bool untick) {
  FResults.clear();
  memReport->Clear();
  from->DM()->OnProgress = [this](const std::string &, int done, int total) {
    pgBar->SetMax(total > 0 ? total : 1);
    pgBar->SetPosition(done);
  };
  TStringList report;
  for (const std::string &table : tables) {
    TPumpResult r = from->DM()->CopyTable(table);
    FResults.push_back(r);
    if (r.Failed)
      report.Add(Format(TranslateText("%s: niet gekopieerd: %s"), {table, r.Error}));
    else if (r.Skipped)
      report.Add(Format(TranslateText("%s: overgeslagen, de doeltabel is niet leeg"), {table}));
    else
      report.Add(Format(TranslateText(r.Created ? "%s: tabel aangemaakt, %d rijen gekopieerd" : "%s: %d rijen gekopieerd"),
                        {table, r.Rows}));
    if (untick && !r.Failed)
      from->SetTicked(table, false);
  }
  from->DM()->OnProgress = nullptr;
  memReport->SetLines(&report);
  // The other side's list shows the tables the copy made.
  TFrmTableList *to = from == Source ? Destination : Source;
  if (to->DM()->Connected())
    to->DM()->LoadTableList();
}
