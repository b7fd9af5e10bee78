#include "app/dbtools/TableView.h"

#include <functional>

#include "app/dbtools/SqlExports.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include "app/dbtools/FieldEditors.h"
#include "app/dbtools/SqlTool.h"
#include "core/objects/AlgFiles.h"
#include "core/objects/AlgUtils.h"
#include "core/objects/docMessage.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/DbLog.h"
#include "db/MachineConfig.h"
#include "db/dm_Test.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/win/Messages.h"
#include "ui/un_Translate.h"

TL_IMPLEMENT_FORM(TFrm_Viewer, TFrmQuorvanel)

namespace {

constexpr UINT kSessionName = WM_APP + 0x63;
constexpr UINT kDatabaseName = WM_APP + 0x64;
constexpr UINT kLoadLists = WM_APP + 0x65;
constexpr UINT kShowTable = WM_APP + 0x66;
constexpr UINT kNotifyHandle = WM_APP + 0x67;
constexpr UINT kCaption = WM_APP + 0x68;
constexpr UINT kQueryFile = WM_APP + 0x69;
constexpr UINT kQueryText = WM_APP + 0x6A;
constexpr UINT kViewerClosed = 0x81F7;

std::string TextOf(LPARAM l) { return l ? std::string(reinterpret_cast<const char *>(l)) : std::string(); }

std::string Join(const std::vector<std::string> &items, const std::string &sep) {
  std::string s;
  for (size_t i = 0; i < items.size(); ++i)
    s += (i ? sep : "") + items[i];
  return s;
}

double MsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

} // namespace

TFrm_Viewer::TFrm_Viewer(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}

TFrm_Viewer::~TFrm_Viewer() {
  // Work the user neither committed nor rolled back is not kept.
  if (QueryTransaction && QueryTransaction->Active()) {
    try {
      QueryTransaction->Rollback();
    } catch (...) {
      // a failed rollback still ends the transaction; the error that led here is the one that counts
    }
  }
}

void TFrm_Viewer::AfterConstruction() {
  TFrmQuorvanel::AfterConstruction();
  int left = 4;
  for (TCheckBox *box : {chkBewerken, chkForceerSelect, chkCxGrid, chkOutputNaarGrid, chkShowTiming, chkLogTiming,
                         chkRtfToText, chkRtfWordwrap}) {
    // Each as wide as its caption: eight designed widths together would already fill the row.
    box->SetLeft(left);
    box->SetWidth(box->CaptionWidth());
    left += box->Width() + 12;
  }
}

void TFrm_Viewer::CreateComponents() {
  TFrmQuorvanel::CreateComponents();
  SetCaption("Tabel viewer");
  SetClientWidth(1000);
  SetClientHeight(640);

  // ---- data
  UniTables = new TUniMetaData(this);
  UniTables->SetName("UniTables");
  UniTables->SetMetaDataKind("Tables");
  Velden = new TUniMetaData(this);
  Velden->SetName("Velden");
  Velden->SetMetaDataKind("Columns");
  Indexen = new TUniMetaData(this);
  Indexen->SetName("Indexen");
  Indexen->SetMetaDataKind("Indexes");
  UniProcedures = new TUniMetaData(this);
  UniProcedures->SetName("UniProcedures");
  UniProcedures->SetMetaDataKind("Procedures");
  UniProcedureParameters = new TUniMetaData(this);
  UniProcedureParameters->SetName("UniProcedureParameters");
  UniProcedureParameters->SetMetaDataKind("ProcedureParameters");
  Triggers = new TUniQvQuery(this);
  Triggers->SetName("Triggers");
  TableViewer = new TUniQvTable(this);
  TableViewer->SetName("TableViewer");
  TableViewer->SetReadOnly(true);
  DataQry2 = new TUniQvQuery(this);
  DataQry2->SetName("DataQry2");
  DataQry2->SetParamCheck(false);
  DataQry2->SetReadOnly(true);
  QueryTransaction = new TUniTransaction(this);
  QueryTransaction->SetName("QueryTransaction");
  auto source = [this](const char *name, TDataSet *ds) {
    auto *s = new TDataSource(this);
    s->SetName(name);
    s->SetDataSet(ds);
    return s;
  };
  dsTable = source("dsTable", TableViewer);
  dsQuery = source("dsQuery", DataQry2);
  dsVelden = source("dsVelden", Velden);
  dsIndexen = source("dsIndexen", Indexen);
  dsTriggers = source("dsTriggers", Triggers);
  dsProcedures = source("dsProcedures", UniProcedures);
  TableViewer->AfterPost = [this](TDataSet *) { UpdateRecordCount(); };
  TableViewer->AfterDelete = [this](TDataSet *) { UpdateRecordCount(); };

  // ---- actions
  ActionList = new TActionList(this);
  ActionList->SetName("ActionList");
  auto action = [this](const char *name, const char *caption, int tag, TNotifyEvent run) {
    auto *a = new TAction(this);
    a->SetName(name);
    a->SetCaption(caption);
    a->SetTag(tag);
    a->SetActionList(ActionList);
    a->OnExecute = [run](TObject *s) { run(s); };
    return a;
  };
  actCreateHistory = action("actCreateHistory", "Create History", 96,
                            [this](TObject *) { History(true, false, false, false, true); });
  actEnableHistory = action("actEnableHistory", "Enable history", 96,
                            [this](TObject *) { History(true, false, false, false, false); });
  actDisableHistory = action("actDisableHistory", "Disable History", 96,
                             [this](TObject *) { History(false, false, true, false, false); });
  actremoveHistory = action("actremoveHistory", "Remove History", 96,
                            [this](TObject *) { History(false, true, true, false, true); });
  actRecreateHistorytrigger = action("actRecreateHistorytrigger", "Recreate Historytrigger", 96,
                                     [this](TObject *) { History(true, false, false, true, false); });
  actUpdateAllHisTables = action("actUpdateAllHisTables", "Update meta all histables", 96, [this](TObject *) {
    auto dm = TDMQuorvanel::Make<TDMTest>();
    dm->UpdateAllHistoryTables();
  });
  actGenerateSqlSelect = action("actGenerateSqlSelect", "Generate Select statement", 0, [this](TObject *) {
    const std::string table = SelectedTable();
    if (table.empty())
      return;
    Velden->Close();
    Velden->Restrictions().Clear();
    Velden->Restrictions().Add("TABLE_NAME=" + table);
    Velden->Open();
    std::vector<std::string> cols;
    for (Velden->First(); !Velden->Eof(); Velden->Next())
      cols.push_back(Trim(Velden->FieldByName("COLUMN_NAME")->AsString()));
    Qry_Memo->SetText("select " + Join(cols, ",") + " from " + table);
    DataPage->SetActivePageIndex(pgQuery);
  });
  actGenerateSqlDelete = action("actGenerateSqlDelete", "Generate Delete statement", 0, [this](TObject *) {
    const std::string table = SelectedTable();
    if (table.empty())
      return;
    Velden->Close();
    Velden->Restrictions().Clear();
    Velden->Restrictions().Add("TABLE_NAME=" + table);
    Velden->Open();
    Velden->First();
    const std::string first = Velden->Eof() ? std::string() : Trim(Velden->FieldByName("COLUMN_NAME")->AsString());
    Qry_Memo->SetText("delete from " + table + " where " + first + " =");
    DataPage->SetActivePageIndex(pgQuery);
  });
  ActExecuteQuery = action("ActExecuteQuery", "Query uitvoeren", 0, [this](TObject *) { ExecuteQuery(); });
  ActExportToClipboard = action("ActExportToClipboard", "Naar klembord", 0, [this](TObject *) {
    TDataSet *ds = CurrentGridDataSet();
    if (ds && ds->Active())
      Clipboard()->SetAsText(tl::dbtools::ClipboardText(ds, {chkRtfToText->Checked(), chkRtfWordwrap->Checked()}));
  });
  Actexportalsinsertstatements = action("Actexportalsinsertstatements", "Export als insert statements", 0,
                                        [this](TObject *) { ExportStatements(false); });
  actExportAlsUpdateStatement = action("actExportAlsUpdateStatement", "Export als update statement", 0,
                                       [this](TObject *) { ExportStatements(true); });

  actDDL = action("actDDL", "Create DDL", 0, [this](TObject *) {
    const std::string table = SelectedTable();
    if (table.empty())
      return;
    TStringList l;
    for (const std::string &line : tl::dbtools::TableDDL(FDatabaseName, table))
      l.Add(line);
    Qry_Memo->SetText(l.Text());
    DataPage->SetActivePageIndex(pgQuery);
  });
  auto masterDetail = [this, &action](const char *name, const char *caption) {
    return action(name, caption, 0, [this, name = std::string(name)](TObject *) { ExportMasterDetail(name); });
  };
  Actexportboekstuk = masterDetail("Actexportboekstuk", "Exporteer boekstukken");
  actExportFactuur = masterDetail("actExportFactuur", "Exporteer Factuur");
  actExportDAZProfiel = masterDetail("actExportDAZProfiel", "Exporteer DAZ profiel");
  actExportDAZ = masterDetail("actExportDAZ", "Exporteer ruimtesoort");
  actExportStandaardSchema = masterDetail("actExportStandaardSchema", "Export Standaard Schema");
  actExportRemoteDatasets = action("actExportRemoteDatasets", "Export RemoteDatasets", 0, [this](TObject *) {
    TDataSet *ds = ExportDataSet();
    if (!ds)
      return;
    std::vector<std::string> lines;
    try {
      lines = tl::dbtools::RemoteDatasetCalls(ds);
    } catch (const std::exception &e) {
      tl::db::Tell(tl::db::ApplicationTitle(), TranslateText("Error formatting ") + e.what(), 2);
      return;
    }
    TStringList l;
    for (const auto &line : lines)
      l.Add(line);
    Clipboard()->SetAsText(l.Text());
    tl::db::Tell(tl::db::ApplicationTitle(), TranslateText("De data is opgeslagen in het clipboard"), 2);
  });

  // The field editors, on the selected field of the grid of the current page.
  auto selected = [this]() -> std::pair<TDataSet *, TField *> {
    TDBGrid *grid = DataPage->ActivePageIndex() == pgQuery ? DBGrid1 : DBGrid2;
    TDataSet *ds = grid->DataSource() ? grid->DataSource()->DataSet() : nullptr;
    return {ds, ds && ds->Active() && !ds->IsEmpty() ? grid->SelectedField() : nullptr};
  };
  actEditMemo = action("actEditMemo", "Bewerk als memo", 0, [selected](TObject *) {
    auto [ds, f] = selected();
    if (f && (f->DataType() == ftMemo || f->DataType() == ftWideMemo))
      EditMemoField(ds, f->FieldName());
  });
  actEditBinary = action("actEditBinary", "Bewerk als binary data", 0, [selected](TObject *) {
    auto [ds, f] = selected();
    if (f && f->IsBlob())
      ViewBlobField(ds, f->FieldName());
  });
  actExportData = action("actExportData", "Exporteer data", 0, [this, selected](TObject *) {
    auto [ds, f] = selected();
    if (!f || !f->IsBlob()) {
      tl::db::Tell(tl::db::ApplicationTitle(), TranslateText("Alleen BLOB velden kunnen worden geëxporteerd."), 2);
      return;
    }
    TSaveDialog dlg(this);
    dlg.SetOptions(dlg.Options() | ofOverwritePrompt);
    dlg.SetFileName(f->FieldName());
    if (!dlg.Execute())
      return;
    const std::string bytes = f->AsBytes();
    TFileStream out(dlg.FileName(), fmCreate);
    out.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  });
  actEditPicture = action("actEditPicture", "Bewerk als plaatje", 0, [selected](TObject *) {
    auto [ds, f] = selected();
    if (f && f->IsBlob())
      EditPictureField(ds, f->FieldName());
  });
  actEditProcedure = action("actEditProcedure", "Edit Procedure", 0, [this](TObject *) {
    if (FProcedure.empty())
      return;
    const std::string name = FProcedure;
    const std::vector<std::string> ddl = ProcedureDDL(name, SynProcedure->Text());
    RunDDL(ddl, TranslateText("Fout bij compileren procedure "));
    LoadPage();
    UniProcedures->Locate("PROCEDURE_NAME", Variant(name), 0);
    TStringList l;
    for (const auto &line : ProcedureDDL(name, UniProcedures->FieldByName("PROCEDURE_SOURCE")->AsString()))
      l.Add(line);
    SynProcedure->SetText(l.Text());
  });
  actStoredProcedureToClipBoard = action("actStoredProcedureToClipBoard", "Stored Procedure To ClipBoard", 0,
                                         [this](TObject *) {
    if (FProcedure.empty())
      return;
    TStringList l;
    for (const auto &line : ProcedureDDL(FProcedure, UniProcedures->FieldByName("PROCEDURE_SOURCE")->AsString()))
      l.Add(line);
    Clipboard()->SetAsText(l.Text());
  });
  actNewProcedure = action("actNewProcedure", "Nieuwe procedure", 0, [this](TObject *) {
    std::string name = "SP_";
    if (!InputQuery(TranslateText("Nieuwe procedure"), TranslateText("Naam"), name) || Trim(name) == "SP_")
      return;
    name = UpperCase(Trim(name));
    if (!tl::dbtools::IsPlainIdentifier(name)) {
      tl::db::Tell(tl::db::ApplicationTitle(), Format(TranslateText("De naam %s kan niet worden gebruikt."), {name}), 2);
      return;
    }
    RunDDL({"set term ^ ;", "CREATE PROCEDURE " + name, "as", "begin", "suspend;", "end^", "set term ; ^"},
           TranslateText("Fout bij compileren procedure "));
    LoadPage();
  });
  actDDLView = action("actDDLView", "", 0, [this](TObject *) {
    const std::string text = Trim(edtSource->Text());
    if (text.empty() || !Connection())
      return;
    try {
      tl::db::ExecWith(FindConnection(FDatabaseName) ? FDatabaseName : UpperCase(FDatabaseName), text);
      Connection()->InvalidateMetadata();
    } catch (const std::exception &e) {
      ShowError(std::string(e.what()) + "\r\n" + text);
    }
  });
  actEditTrigger = action("actEditTrigger", "Edit Trigger", 0, [this](TObject *) {
    if (!Triggers->Active() || Triggers->IsEmpty())
      return;
    const std::string name = Trim(Triggers->FieldByName("rdb$trigger_name")->AsString());
    const std::string header = TriggerHeader(Triggers->FieldByName("rdb$trigger_type")->AsInteger(),
                                             Triggers->FieldByName("rdb$trigger_inactive")->AsInteger() == 1,
                                             Triggers->FieldByName("rdb$trigger_sequence")->AsInteger());
    const std::string source = SynTrigger->Text();
    RunDDL({"set term ^ ;", "create or alter trigger " + name + " for " + SelectedTable(), header, "as", source, "^",
            "set term ; ^"},
           TranslateText("Fout bij compileren trigger "));
    LoadPage();
    Triggers->Locate("rdb$trigger_name", Variant(name), 0);
  });
  ActDatumAmerikaanseNotatie = action("ActDatumAmerikaanseNotatie", "Datum naar Amerikaanse notatie", 0, [](TObject *) {
    FormatSettings.ShortDateFormat = "MM/dd/yyyy";
    FormatSettings.DateSeparator = '/';
  });
  actDatumHollandseNotatie = action("actDatumHollandseNotatie", "Datum naar hollandse notatie", 0, [](TObject *) {
    FormatSettings.ShortDateFormat = "dd/MM/yyyy";
    FormatSettings.DateSeparator = '-';
  });
  actDateToStr = action("actDateToStr", "Integer naar datum", 0, [](TObject *) {
    std::string value = "0";
    if (!InputQuery(TranslateText("Date to string function."), TranslateText("Give the integer value of a date"), value))
      return;
    int number = 0;
    if (!TryStrToInt(Trim(value), number)) {
      tl::db::Tell(tl::db::ApplicationTitle(), TranslateText("Het ingevoerde is geen geldige integer."), 2);
      return;
    }
    tl::db::Tell(tl::db::ApplicationTitle(),
                 Format(TranslateText("De datum is: %s"), {DateToStr(static_cast<TDateTime>(number))}), 2);
  });
  actStringToDate = action("actStringToDate", "Datum naar integer", 0, [](TObject *) {
    std::string value = "01/31/2007";
    if (!InputQuery(TranslateText("String to date function."), TranslateText("Give the date in this format: mm/DD/yyyy"),
                    value))
      return;
    TFormatSettings english = TFormatSettings::English();
    english.ShortDateFormat = "MM/dd/yyyy";
    english.DateSeparator = '/';
    TDateTime date = 0;
    if (!TryStrToDate(Trim(value), date, english)) {
      tl::db::Tell(tl::db::ApplicationTitle(), TranslateText("Het ingevoerde is geen geldige datum."), 2);
      return;
    }
    tl::db::Tell(tl::db::ApplicationTitle(),
                 Format(TranslateText("De integer waarde van de datum %s is: %s"),
                        {Trim(value), IntToStr(static_cast<int64_t>(std::floor(date)))}),
                 2);
  });
  auto joined = [](const std::vector<std::string> &lines) {
    TStringList l;
    for (const auto &line : lines)
      l.Add(line);
    return l.Text();
  };
  auto currentDDL = [this]() {
    return ProcedureDDL(FProcedure, UniProcedures->FieldByName("PROCEDURE_SOURCE")->AsString());
  };
  actStoreasUpdate = action("actStoreasUpdate", "Store procedure in Update format", 0, [this, joined, currentDDL](TObject *) {
    if (FProcedure.empty())
      return;
    TSaveDialog dlg(this);
    if (!dlg.Execute())
      return;
    const std::string text = joined(UpdateFormat(currentDDL()));
    Clipboard()->SetAsText(text);
    TStringList l;
    l.SetText(text);
    l.SaveToFile(dlg.FileName());
  });
  actStoreasUpdateToClipboard = action("actStoreasUpdateToClipboard", "Store procedure in Update format clipboard", 0,
                                       [this, joined, currentDDL](TObject *) {
    if (FProcedure.empty())
      return;
    std::vector<std::string> ddl = currentDDL();
    for (auto &line : ddl)
      line += "'+#13#10+";
    Clipboard()->SetAsText(joined(UpdateFormat(ddl)));
  });
  actExportAllStoredProcs = action("actExportAllStoredProcs", "Exporteer all stored procedures", 0,
                                   [this, joined](TObject *) {
    std::string folder;
    if (!SelectDirectory(TranslateText("Exporteer all stored procedures"), "", folder) || folder.empty())
      return;
    UniProcedures->Close();
    UniProcedures->Restrictions().Clear();
    UniProcedures->Open();
    std::vector<std::pair<std::string, std::string>> procedures;
    for (UniProcedures->First(); !UniProcedures->Eof(); UniProcedures->Next())
      procedures.emplace_back(Trim(UniProcedures->FieldByName("PROCEDURE_NAME")->AsString()),
                              UniProcedures->FieldByName("PROCEDURE_SOURCE")->AsString());
    for (const auto &[name, source] : procedures) {
      TStringList l;
      l.SetText(joined(ProcedureDDL(name, source)));
      l.SaveToFile(IncludeTrailingPathDelimiter(folder) + name + ".ddl");
    }
  });
  auto menu = [this](const char *name, std::initializer_list<TAction *> actions) {
    auto *pm = new TPopupMenu(this);
    pm->SetName(name);
    for (TAction *a : actions) {
      auto *item = new TMenuItem(this);
      item->SetAction(a);
      pm->Items()->Add(item);
    }
    return pm;
  };
  pmTables = menu("pmTables", {actCreateHistory, actEnableHistory, actDisableHistory, actremoveHistory,
                               actRecreateHistorytrigger, actUpdateAllHisTables, actGenerateSqlSelect,
                               actGenerateSqlDelete, actDDL});
  auto *pmProcedures = menu("pmProcedures", {actNewProcedure, actStoredProcedureToClipBoard, actStoreasUpdate,
                                             actStoreasUpdateToClipboard, actExportAllStoredProcs});
  pmGrid = menu("pmGrid", {ActExportToClipboard, Actexportalsinsertstatements, actExportAlsUpdateStatement,
                           Actexportboekstuk, actExportFactuur, actExportDAZProfiel, actExportDAZ,
                           actExportStandaardSchema, actExportRemoteDatasets, actExportData, actEditMemo,
                           actEditBinary, actEditPicture, ActDatumAmerikaanseNotatie, actDatumHollandseNotatie});
  // The space-type export without a group is kept for support staff; its menu item is hidden.
  for (int i = 0; i < pmGrid->Items()->Count(); ++i)
    if (pmGrid->Items()->Items(i)->Action() == actExportDAZ)
      pmGrid->Items()->Items(i)->SetVisible(false);
  auto *pmEditor = menu("pmEditor", {ActExecuteQuery, actDateToStr, actStringToDate});

  // ---- bottom panel
  auto *bottom = new TPanel(this);
  bottom->SetName("pnlBottom");
  bottom->SetParent(this);
  bottom->SetAlign(alBottom);
  bottom->SetHeight(28);
  bottom->SetCaption("");
  int left = 4;
  auto check = [&](const char *name, const char *caption, bool checked) {
    auto *c = new TCheckBox(this);
    c->SetName(name);
    c->SetParent(bottom);
    c->SetCaption(caption);
    c->SetBounds(left, 5, 118, 18);
    c->SetChecked(checked);
    left += 122;
    return c;
  };
  chkBewerken = check("chkBewerken", "Bewerken", false);
  chkForceerSelect = check("chkForceerSelect", "Forceer select", false);
  chkCxGrid = check("chkCxGrid", "cxGrid", true);
  chkOutputNaarGrid = check("chkOutputNaarGrid", "Output naar grid", true);
  chkShowTiming = check("chkShowTiming", "Show timing", true);
  chkLogTiming = check("chkLogTiming", "Log timing", true);
  chkRtfToText = check("chkRtfToText", "Convert rtf to text", true);
  chkRtfWordwrap = check("chkRtfWordwrap", "rtf wordwrap", true);
  chkBewerken->OnClick = [this](TObject *) { BewerkenClick(); };

  // ---- table list
  auto *left_panel = new TPanel(this);
  left_panel->SetName("pnlTables");
  left_panel->SetParent(this);
  left_panel->SetAlign(alLeft);
  left_panel->SetWidth(260);
  left_panel->SetCaption("");
  pgTableType = new TPageControl(this);
  pgTableType->SetName("pgTableType");
  pgTableType->SetParent(left_panel);
  pgTableType->SetAlign(alTop);
  pgTableType->SetHeight(26);
  for (const char *caption : {"Tabellen", "Views", "Systeemtabellen"}) {
    auto *tab = new TTabSheet(this);
    tab->SetPageControl(pgTableType);
    tab->SetCaption(caption);
  }
  pgTableType->SetActivePageIndex(0);
  pgTableType->OnChange = [this](TObject *) { ShowTableKind(pgTableType->ActivePageIndex()); };
  auto *filterLabel = new TLabel(this);
  filterLabel->SetName("lblFilter");
  filterLabel->SetParent(left_panel);
  filterLabel->SetAlign(alTop);
  filterLabel->SetCaption("Tabel filter");
  edtFilter = new TEdit(this);
  edtFilter->SetName("edtFilter");
  edtFilter->SetParent(left_panel);
  edtFilter->SetAlign(alTop);
  edtFilter->OnKeyDown = [this](TObject *, WORD &key, TShiftState) {
    if (key == VK_RETURN && FTableKind != "SYSTEM TABLE")
      ApplyFilter();
  };
  cxTables = new TListBox(this);
  cxTables->SetName("cxTables");
  cxTables->SetParent(left_panel);
  cxTables->SetAlign(alClient);
  cxTables->SetPopupMenu(pmTables);
  cxTables->OnClick = [this](TObject *) { LoadSelectedTable(); };

  // ---- data pages
  DataPage = new TPageControl(this);
  DataPage->SetName("DataPage");
  DataPage->SetParent(this);
  DataPage->SetAlign(alClient);
  std::vector<TTabSheet *> pages;
  for (const char *caption : {"&Data", "&Query", "Procedures", "Velden", "Indexen", "Triggers", "Builder", "Source"}) {
    auto *tab = new TTabSheet(this);
    tab->SetPageControl(DataPage);
    tab->SetCaption(caption);
    pages.push_back(tab);
  }
  pages[pgBuilder]->SetTabVisible(false);
  pages[pgSource]->SetTabVisible(false);
  auto grid = [this](const char *name, TWinControl *parent, TDataSource *ds) {
    auto *g = new TDBGrid(this);
    g->SetName(name);
    g->SetParent(parent);
    g->SetAlign(alClient);
    g->SetDataSource(ds);
    g->SetPopupMenu(pmGrid);
    return g;
  };
  auto memo = [this](const char *name, TWinControl *parent, TAlign align, bool readOnly) {
    auto *m = new TMemo(this);
    m->SetName(name);
    m->SetParent(parent);
    m->SetAlign(align);
    m->SetHeight(180);
    m->SetScrollBars(ssBoth);
    m->SetReadOnly(readOnly);
    return m;
  };
  // Data
  Lbl_RecordCount = new TLabel(this);
  Lbl_RecordCount->SetName("Lbl_RecordCount");
  Lbl_RecordCount->SetParent(pages[pgData]);
  Lbl_RecordCount->SetAlign(alBottom);
  Lbl_RecordCount->SetCaption("");
  DBGrid2 = grid("DBGrid2", pages[pgData], dsTable);
  DBGrid2->OnDblClick = [this](TObject *) {
    if (TableViewer->Active() && !TableViewer->IsEmpty())
      EditFieldByType(TableViewer, DBGrid2->SelectedField());
  };
  // Query
  auto *queryTools = new TPanel(this);
  queryTools->SetName("pnlQueryTools");
  // The run button serves every page: the query, the procedure, the trigger or the view source.
  queryTools->SetParent(this);
  queryTools->SetAlign(alTop);
  queryTools->SetHeight(30);
  queryTools->SetCaption("");
  int x = 4;
  auto button = [&](const char *name, const char *caption, int width, TNotifyEvent click) {
    auto *b = new TButton(this);
    b->SetName(name);
    b->SetParent(queryTools);
    b->SetCaption(caption);
    // As wide as the caption needs in the user's language.
    TCanvas measure;
    measure.SetFont(queryTools->Font());
    width = std::max(width, measure.TextWidth(TranslateText(caption)) + 16);
    b->SetBounds(x, 3, width, 24);
    b->OnClick = std::move(click);
    x += width + 4;
    return b;
  };
  SpeedButton1 = button("SpeedButton1", "Uitvoeren", 90, [this](TObject *) {
    switch (DataPage->ActivePageIndex()) {
    case pgProcedures:
      actEditProcedure->Execute();
      break;
    case pgTriggers:
      actEditTrigger->Execute();
      break;
    case pgSource:
      actDDLView->Execute();
      break;
    default:
      ExecuteQuery();
    }
  });
  SpeedButton1->SetHint("Execute query");
  btnCommit = button("btnCommit", "Vastleggen", 90, [this](TObject *) { CommitQuery(); });
  btnRollback = button("btnRollback", "Terugdraaien", 90, [this](TObject *) { RollbackQuery(); });
  btnHistoryFirst = button("btnHistoryFirst", "|<", 28, [this](TObject *) { HistoryMove(0); });
  btnHistoryPrior = button("btnHistoryPrior", "<", 28, [this](TObject *) { HistoryMove(1); });
  btnHistoryNext = button("btnHistoryNext", ">", 28, [this](TObject *) { HistoryMove(2); });
  btnHistoryLast = button("btnHistoryLast", ">|", 28, [this](TObject *) { HistoryMove(3); });
  lblTransaction = new TLabel(this);
  lblTransaction->SetName("lblTransaction");
  lblTransaction->SetParent(queryTools);
  lblTransaction->SetBounds(x + 8, 8, 260, 16);
  auto *queryLabels = new TPanel(this);
  queryLabels->SetName("pnlQueryLabels");
  queryLabels->SetParent(pages[pgQuery]);
  queryLabels->SetAlign(alBottom);
  queryLabels->SetHeight(22);
  queryLabels->SetCaption("");
  int lx = 4;
  for (TLabel **l : {&lblNoOfRecords, &lblTiming, &lblRawQueryTime}) {
    *l = new TLabel(this);
    (*l)->SetParent(queryLabels);
    (*l)->SetBounds(lx, 3, 200, 16);
    (*l)->SetCaption("");
    lx += 210;
  }
  lblNoOfRecords->SetName("lblNoOfRecords");
  lblTiming->SetName("lblTiming");
  lblRawQueryTime->SetName("lblRawQueryTime");
  Qry_Memo = memo("Qry_Memo", pages[pgQuery], alTop, false);
  Qry_Memo->SetPopupMenu(pmEditor);
  DBGrid1 = grid("DBGrid1", pages[pgQuery], dsQuery);
  DBGrid1->OnDblClick = [this](TObject *) {
    if (DataQry2->Active() && !DataQry2->IsEmpty())
      EditFieldByType(DataQry2, DBGrid1->SelectedField());
  };
  // Procedures, columns, indexes, triggers, source
  SynProcedure = memo("SynProcedure", pages[pgProcedures], alBottom, false);
  grdProcedures = grid("grdProcedures", pages[pgProcedures], dsProcedures);
  grdProcedures->SetPopupMenu(pmProcedures);
  grdVelden = grid("grdVelden", pages[pgFields], dsVelden);
  grdIndexen = grid("grdIndexen", pages[pgIndexes], dsIndexen);
  SynTrigger = memo("SynTrigger", pages[pgTriggers], alBottom, false);
  grdTriggers = grid("grdTriggers", pages[pgTriggers], dsTriggers);
  edtSource = memo("edtSource", pages[pgSource], alClient, false);
  memError = memo("memError", pages[pgBuilder], alClient, true);
  Triggers->AfterScroll = [this](TDataSet *) {
    FStoredTriggerSource = Triggers->Active() && !Triggers->IsEmpty()
                               ? Triggers->FieldByName("rdb$trigger_source")->AsString()
                               : std::string();
    SynTrigger->SetText(FStoredTriggerSource);
  };
  // Leaving a trigger whose source was changed in the editor offers to compile it first.
  Triggers->BeforeScroll = [this](TDataSet *) {
    if (!Triggers->Active() || Triggers->IsEmpty() || SynTrigger->Text() == FStoredTriggerSource)
      return;
    const int answer = ShowUserMessage(GetUserMessaging(), tl::db::ApplicationTitle(),
                                       TranslateText("Trigger has changed do you want to save it ?"), 3,
                                       AnswerBit(awOK) | AnswerBit(awCancel), awOK);
    if (answer != awOK)
      return;
    const std::string name = Trim(Triggers->FieldByName("rdb$trigger_name")->AsString());
    RunDDL({"set term ^ ;", "create or alter trigger " + name + " for " + SelectedTable(),
            TriggerHeader(Triggers->FieldByName("rdb$trigger_type")->AsInteger(),
                          Triggers->FieldByName("rdb$trigger_inactive")->AsInteger() == 1,
                          Triggers->FieldByName("rdb$trigger_sequence")->AsInteger()),
            "as", SynTrigger->Text(), "^", "set term ; ^"},
           TranslateText("Fout bij compileren trigger "));
  };
  UniProcedures->AfterScroll = [this](TDataSet *) {
    const bool any = UniProcedures->Active() && !UniProcedures->IsEmpty();
    FProcedure = any ? Trim(UniProcedures->FieldByName("PROCEDURE_NAME")->AsString()) : std::string();
    SynProcedure->SetText(any ? UniProcedures->FieldByName("PROCEDURE_SOURCE")->AsString() : std::string());
  };
  DataPage->SetActivePageIndex(pgData);
  DataPage->OnChange = [this](TObject *) {
    LoadPage();
    if (DataPage->ActivePageIndex() == pgQuery)
      FocusControl(Qry_Memo);
  };

  // An MDI child of the main window, maximised, where the main window is an MDI frame.
  if (TCustomForm *main = Application->MainForm(); main && main->FormStyle() == fsMDIForm) {
    SetFormStyle(fsMDIChild);
    SetWindowState(wsMaximized);
  }
  OnClose = [this](TObject *, TCloseAction &action) {
    if (QueryTransaction->Active()) {
      const int answer =
          tl::db::Tell(tl::db::ApplicationTitle(),
                       TranslateText("De wijzigingen van het SQL-venster zijn nog niet vastgelegd. Wilt u ze vastleggen?"),
                       3);
      if (answer == awYes)
        CommitQuery();
      else
        RollbackQuery();
    }
    action = caFree;
    if (TCustomForm *main = Application->MainForm())
      if (main != this)
        SendMessage(main->Handle(), kViewerClosed, 0, 0);
    if (FNotifyHandle)
      SendMessage(FNotifyHandle, kSessionName, 0, 0);
  };
  ShowTransactionState();
}

TUniConnection *TFrm_Viewer::Connection() const {
  TUniQvConnection *c = FindConnection(FDatabaseName);
  if (!c)
    c = FindConnection(UpperCase(FDatabaseName));
  return c;
}

void TFrm_Viewer::WndProc(TMessage &message) {
  switch (message.Msg) {
  case kSessionName:
    FSessionName = TextOf(message.LParam);
    return;
  case kDatabaseName:
    FDatabaseName = TextOf(message.LParam);
    return;
  case kLoadLists:
    BindDatabase();
    OpenTableList();
    return;
  case kShowTable: {
    const std::string table = TextOf(message.LParam);
    DataPage->SetActivePageIndex(pgData);
    if (std::find(FTables.begin(), FTables.end(), UpperCase(table)) != FTables.end())
      SelectTable(UpperCase(table));
    return;
  }
  case kNotifyHandle:
    FNotifyHandle = reinterpret_cast<HWND>(message.LParam);
    return;
  case kCaption:
    SetCaption(TextOf(message.LParam));
    return;
  case kQueryFile: {
    TStringList l;
    l.LoadFromFile(TextOf(message.LParam));
    Qry_Memo->SetText(l.Text());
    DataPage->SetActivePageIndex(pgQuery);
    return;
  }
  case kQueryText:
    Qry_Memo->SetText(TextOf(message.LParam));
    DataPage->SetActivePageIndex(pgQuery);
    return;
  default:
    TFrmQuorvanel::WndProc(message);
  }
}

void TFrm_Viewer::BindDatabase() {
  TUniConnection *c = Connection();
  if (!c)
    return;
  const std::string name = FindConnection(FDatabaseName) ? FDatabaseName : UpperCase(FDatabaseName);
  for (TUniMetaData *m : {UniTables, Velden, Indexen, UniProcedures, UniProcedureParameters}) {
    m->Close();
    m->SetConnection(c);
  }
  Triggers->Close();
  Triggers->SetDatabaseName(name);
  TableViewer->Close();
  TableViewer->SetDatabaseName(name);
  if (QueryTransaction->Active())
    QueryTransaction->Rollback();
  DataQry2->Close();
  DataQry2->SetDatabaseName(name);
  QueryTransaction->SetDefaultConnection(c);
  DataQry2->SetTransaction(QueryTransaction);
  DataQry2->SetUpdateTransaction(QueryTransaction);
}

void TFrm_Viewer::OpenTableList() {
  if (!UniTables->Connection())
    return;
  UniTables->Close();
  UniTables->Restrictions().Clear();
  UniTables->Restrictions().Add("TABLE_TYPE=" + FTableKind);
  UniTables->Open();
  FTables.clear();
  for (UniTables->First(); !UniTables->Eof(); UniTables->Next())
    FTables.push_back(Trim(UniTables->FieldByName("TABLE_NAME")->AsString()));
  UniTables->Close();
  std::sort(FTables.begin(), FTables.end());
  ApplyFilter();
}

void TFrm_Viewer::ApplyFilter() {
  const std::string filter = UpperCase(Trim(edtFilter->Text()));
  TStringList items;
  for (const auto &t : FTables)
    if (filter.empty() || t.find(filter) != std::string::npos)
      items.Add(t);
  cxTables->Items()->Assign(&items);
}

void TFrm_Viewer::ShowTableKind(int page) {
  static const char *kinds[] = {"TABLE", "VIEW", "SYSTEM TABLE"};
  FTableKind = kinds[std::clamp(page, 0, 2)];
  edtFilter->SetText("");
  DataPage->Pages(pgSource)->SetTabVisible(FTableKind == "VIEW");
  if (pgTableType->ActivePageIndex() != page)
    pgTableType->SetActivePageIndex(page);
  OpenTableList();
}

std::string TFrm_Viewer::SelectedTable() const {
  const int i = cxTables->ItemIndex();
  return i < 0 ? std::string() : cxTables->Items()->Strings(i);
}

void TFrm_Viewer::SelectTable(const std::string &name) {
  const int i = cxTables->Items()->IndexOf(name);
  if (i < 0)
    return;
  cxTables->SetItemIndex(i);
  LoadSelectedTable();
}

void TFrm_Viewer::LoadSelectedTable() {
  const std::string table = SelectedTable();
  if (table.empty())
    return;
  TableViewer->Close();
  TableViewer->SetSessionName(FSessionName);
  TableViewer->SetTableName(table);
  TableViewer->SetReadOnly(!chkBewerken->Checked());
  TableViewer->Open();
  UpdateRecordCount();
  if (FTableKind == "VIEW") {
    auto q = NewQuery(FindConnection(FDatabaseName) ? FDatabaseName : UpperCase(FDatabaseName));
    tl::db::OpenWith(*q, "select rdb$view_source from rdb$relations where rdb$relation_name = :N", {{"N", Variant(table)}});
    edtSource->SetText("create or alter view " + table + " as\r\n" + Trim(q->Fields()[0]->AsString()));
  }
  LoadPage();
}

void TFrm_Viewer::LoadPage() {
  const std::string table = SelectedTable();
  auto restrict = [&](TUniMetaData *m, const std::string &restriction) {
    if (!m->Connection())
      return;
    m->Close();
    m->Restrictions().Clear();
    if (!restriction.empty())
      m->Restrictions().Add(restriction);
    m->Open();
  };
  switch (DataPage->ActivePageIndex()) {
  case pgProcedures:
    restrict(UniProcedures, "");
    break;
  case pgFields:
    if (!table.empty())
      restrict(Velden, "TABLE_NAME=" + table);
    break;
  case pgIndexes:
    if (!table.empty())
      restrict(Indexen, "TABLE_NAME=" + table);
    break;
  case pgTriggers:
    if (!table.empty() && !FDatabaseName.empty()) {
      Triggers->Close();
      Triggers->SQL()->SetText(
          "select rdb$trigger_name, rdb$trigger_sequence, rdb$trigger_type, rdb$trigger_source, "
          "rdb$trigger_inactive, rdb$system_flag from rdb$triggers "
          "where rdb$relation_name = :TableName and coalesce(rdb$system_flag, 0) = 0 "
          "and rdb$trigger_name not in (select rdb$trigger_name from rdb$check_constraints) "
          "order by rdb$relation_name, rdb$trigger_type, rdb$trigger_sequence, rdb$trigger_name");
      Triggers->ParamByName("TableName")->SetAsString(table);
      Triggers->Open();
    }
    break;
  default:
    break;
  }
}

void TFrm_Viewer::UpdateRecordCount() {
  Lbl_RecordCount->SetCaption(
      Format(TranslateText("Aantal records %d"), {TableViewer->Active() ? TableViewer->RecordCount() : 0}));
}

void TFrm_Viewer::BewerkenClick() {
  if (FSettingBewerken)
    return;
  if (chkBewerken->Checked() && !tl::dbtools::SuperUserOn()) {
    std::string code;
    const bool ok = InputQuery(TranslateText("Wachtwoord"), TranslateText("Geef het wachtwoord om te kunnen bewerken"), code);
    FSettingBewerken = true;
    if (!ok) {
      chkBewerken->SetChecked(false);
      FSettingBewerken = false;
      return;
    }
    if (Trim(code) != IntToStr(TimeBasedCode())) {
      chkBewerken->SetChecked(false);
      FSettingBewerken = false;
      tl::db::Tell(tl::db::ApplicationTitle(),
                   TranslateText("U heeft het verkeerde wachtwoord ingevoerd. U kunt de gegevens niet wijzigen."), 2);
      return;
    }
    FSettingBewerken = false;
    WriteDbLog(0, TranslateText("Bewerken in Data-Manager aangezet."));
  }
  const bool editable = chkBewerken->Checked();
  for (TCustomUniDataSet *ds : {static_cast<TCustomUniDataSet *>(TableViewer), static_cast<TCustomUniDataSet *>(DataQry2)}) {
    if (!ds->Active()) {
      ds->SetReadOnly(!editable);
      continue;
    }
    Variant first = ds->FieldCount() > 0 && !ds->IsEmpty() ? ds->Fields()[0]->Value() : Variant::Null();
    ds->Close();
    ds->SetReadOnly(!editable);
    ds->Open();
    if (!first.IsNull())
      ds->Locate(ds->Fields()[0]->FieldName(), first, 0);
  }
}

bool TFrm_Viewer::QueryTransactionActive() const { return QueryTransaction->Active(); }

void TFrm_Viewer::ShowTransactionState() {
  const bool active = QueryTransaction->Active();
  lblTransaction->SetCaption(active ? TranslateText("Transactie open: nog niet vastgelegd") : std::string());
  btnCommit->SetEnabled(active);
  btnRollback->SetEnabled(active);
}

void TFrm_Viewer::ShowError(const std::string &text) {
  memError->SetText(text);
  MessageDlgTitled(Application->Title(), text, mtError, mbOK, mbOK);
}

void TFrm_Viewer::ExecuteQuery() {
  if (DataPage->ActivePageIndex() != pgQuery && DataPage->ActivePageIndex() != pgData)
    return;
  const std::string text = Qry_Memo->Text();
  if (Trim(text).empty())
    return;
  const std::vector<std::string> found = tl::dbtools::ProtectedTablesIn(text);
  if (!found.empty() && !chkBewerken->Checked()) {
    MessageDlgTitled(Application->Title(),
                     TranslateText("Could not find object") + " \r\n" + TranslateText("Table(s) unknown") + "\r\n" +
                         Join(found, ","),
                     mtInformation, mbOK, mbOK);
    return;
  }
  if (!Connection()) {
    ShowError(TranslateText("Er is geen database gekozen."));
    return;
  }
  const std::string sql = Qry_Memo->SelLength() > 0 ? Qry_Memo->SelText() : text;
  const auto start = std::chrono::steady_clock::now();
  TDateTime rawStart = Now(), rawEnd = rawStart;
  double rawMs = 0;
  if (tl::dbtools::IsQueryText(sql, chkForceerSelect->Checked())) {
    DataQry2->Close();
    DataQry2->SetReadOnly(!chkBewerken->Checked());
    DataQry2->SQL()->SetText(sql);
    try {
      if (!QueryTransaction->Active())
        QueryTransaction->StartTransaction();
      DBGrid1->DataSource()->DataSet()->DisableControls();
      const auto rawT = std::chrono::steady_clock::now();
      rawStart = Now();
      try {
        DataQry2->Open();
        DataQry2->Last();
        DataQry2->First();
      } catch (...) {
        DataQry2->EnableControls();
        throw;
      }
      DataQry2->EnableControls();
      rawEnd = Now();
      rawMs = MsSince(rawT);
      if (chkOutputNaarGrid->Checked()) {
        FHistory.push_back(sql);
        FHistoryIndex = static_cast<int>(FHistory.size()) - 1;
      }
    } catch (const std::exception &e) {
      ShowError(std::string(e.what()) + "\r\n" + sql);
    }
    if (DataQry2->Active())
      lblNoOfRecords->SetCaption(Format(TranslateText("Aantal records: %d"), {DataQry2->RecordCount()}));
  } else {
    const auto rawT = std::chrono::steady_clock::now();
    rawStart = Now();
    RunScript(sql);
    rawEnd = Now();
    rawMs = MsSince(rawT);
  }
  if (chkShowTiming->Checked()) {
    lblTiming->SetCaption(tl::dbtools::FormatDuration(MsSince(start)));
    lblRawQueryTime->SetCaption(tl::dbtools::FormatDuration(rawMs));
  }
  if (chkLogTiming->Checked())
    LogTiming(rawStart, rawEnd, rawMs, sql);
  ShowTransactionState();
}

void TFrm_Viewer::RunScript(const std::string &sql) {
  TUniConnection *c = Connection();
  try {
    if (!QueryTransaction->Active())
      QueryTransaction->StartTransaction();
    if (sql.find(":BLOBFILE['") != std::string::npos) {
      // Every :BLOBFILE['file'] becomes a parameter p0, p1 ... that holds the file's contents.
      static const std::regex marker(R"(:BLOBFILE\['([^']*)'\])");
      std::vector<std::string> files;
      std::string statement;
      auto begin = std::sregex_iterator(sql.begin(), sql.end(), marker);
      size_t last = 0;
      for (auto it = begin; it != std::sregex_iterator(); ++it) {
        statement += sql.substr(last, it->position() - last) + ":p" + IntToStr(static_cast<int64_t>(files.size()));
        files.push_back(StringReplace((*it)[1].str(), "$QV_HOME", MachineConfiguration().FilesFolder, rfReplaceAll));
        last = it->position() + it->length();
      }
      statement += sql.substr(last);
      TUniQvQuery q;
      q.SetConnection(c);
      q.SetTransaction(QueryTransaction);
      q.SQL()->SetText(statement);
      for (size_t i = 0; i < files.size(); ++i) {
        std::ifstream in(files[i], std::ios::binary);
        if (!in)
          throw EInOutError(Format(TranslateText("Het bestand %s kan niet worden gelezen."), {files[i]}));
        std::stringstream buf;
        buf << in.rdbuf();
        q.ParamByName("p" + IntToStr(static_cast<int64_t>(i)))->SetAsBlob(buf.str());
      }
      q.ExecSQL();
    } else {
      TUniQvScript script;
      script.SetConnection(c);
      script.SetTransaction(QueryTransaction);
      script.SQL()->SetText(sql);
      script.Execute();
    }
  } catch (const std::exception &e) {
    if (QueryTransaction->Active())
      QueryTransaction->Rollback();
    ShowError(std::string(e.what()) + "\r\n" + sql + "\r\n\r\n" +
              TranslateText("De transactie van het SQL-venster is teruggedraaid."));
  }
  ShowTransactionState();
}

void TFrm_Viewer::LogTiming(TDateTime rawStart, TDateTime rawEnd, double rawMs, const std::string &sql) {
  const std::string name = FindConnection(FDatabaseName) ? FDatabaseName : UpperCase(FDatabaseName);
  try {
    tl::db::ExecWith(name,
                     "insert into tbl_query_log (ql_id,ql_starttime,ql_endtime,ql_time,ql_query) values "
                     "(gen_id(gn_query_log,1),:rawstart,:rawend,:rawtime,:qry)",
                     {{"rawstart", Variant::FromDate(rawStart)},
                      {"rawend", Variant::FromDate(rawEnd)},
                      {"rawtime", Variant::FromDate(rawMs / 86400000.0)},
                      {"qry", Variant(sql)}});
  } catch (const EDatabaseError &e) {
    MessageDlgTitled(Application->Title(), TranslateText("Error when logging") + " " + std::string(e.what()),
                     mtInformation, mbOK, mbOK);
  }
}

void TFrm_Viewer::CommitQuery() {
  if (QueryTransaction->Active()) {
    try {
      QueryTransaction->Commit();
    } catch (const std::exception &e) {
      if (QueryTransaction->Active())
        QueryTransaction->Rollback();
      ShowError(std::string(e.what()) + "\r\n\r\n" + TranslateText("De transactie van het SQL-venster is teruggedraaid."));
    }
  }
  ShowTransactionState();
}

void TFrm_Viewer::RollbackQuery() {
  if (QueryTransaction->Active())
    QueryTransaction->Rollback();
  DataQry2->Close();
  lblNoOfRecords->SetCaption("");
  ShowTransactionState();
}

void TFrm_Viewer::HistoryMove(int where) {
  if (FHistory.empty())
    return;
  const int last = static_cast<int>(FHistory.size()) - 1;
  switch (where) {
  case 0:
    FHistoryIndex = 0;
    break;
  case 1:
    FHistoryIndex = std::max(0, FHistoryIndex - 1);
    break;
  case 2:
    FHistoryIndex = std::min(last, FHistoryIndex + 1);
    break;
  default:
    FHistoryIndex = last;
  }
  Qry_Memo->SetText(FHistory[FHistoryIndex]);
}

void TFrm_Viewer::History(bool active, bool remove, bool noCreate, bool syncColumns, bool refresh) {
  const std::string table = SelectedTable();
  if (table.empty())
    return;
  auto dm = TDMQuorvanel::Make<TDMTest>();
  dm->CreateHistoryTable(table, active, remove, noCreate, syncColumns);
  if (refresh) {
    edtFilter->SetText("");
    OpenTableList();
    SelectTable(table);
  }
}

TDataSet *TFrm_Viewer::CurrentGridDataSet() const {
  switch (DataPage->ActivePageIndex()) {
  case pgData:
    return TableViewer;
  case pgQuery:
    return DataQry2;
  case pgFields:
    return Velden;
  case pgIndexes:
    return Indexen;
  default:
    return nullptr;
  }
}

std::vector<std::string> TFrm_Viewer::ProcedureDDL(const std::string &name, const std::string &source) {
  std::vector<std::string> lines = {"set term ^ ;", "create or alter procedure " + name};
  UniProcedureParameters->Close();
  UniProcedureParameters->Restrictions().Clear();
  UniProcedureParameters->Restrictions().Add("PROCEDURE_NAME=" + name);
  UniProcedureParameters->Open();
  auto typeOf = [](int code, int length, int subType) -> std::string {
    switch (code) {
    case 1: case 14: case 37: return " varchar(" + IntToStr(length) + ")";
    case 7: case 8: return " integer";
    case 16: return " bigint";
    case 10: return " float";
    case 27: return " double precision";
    case 12: return " date";
    case 13: return " time";
    case 35: return " timestamp";
    case 261: return " BLOB SUB_TYPE " + IntToStr(subType) + " ";
    default: return "";
    }
  };
  for (const char *direction : {"IN", "OUT"}) {
    std::vector<std::string> params;
    for (UniProcedureParameters->First(); !UniProcedureParameters->Eof(); UniProcedureParameters->Next())
      if (UniProcedureParameters->FieldByName("DIRECTION")->AsString() == direction)
        params.push_back(Trim(UniProcedureParameters->FieldByName("PARAMETER_NAME")->AsString()) +
                         typeOf(UniProcedureParameters->FieldByName("DATA_TYPE")->AsInteger(),
                                UniProcedureParameters->FieldByName("DATA_LENGTH")->AsInteger(),
                                UniProcedureParameters->FieldByName("SUB_TYPE")->AsInteger()));
    if (params.empty())
      continue;
    if (std::string(direction) == "OUT")
      lines.push_back("returns");
    for (size_t i = 0; i < params.size(); ++i)
      lines.push_back((i == 0 ? "(" : "") + params[i] + (i + 1 < params.size() ? "," : ")"));
  }
  UniProcedureParameters->Close();
  lines.push_back("as");
  TStringList body;
  body.SetText(source);
  for (int i = 0; i < body.Count(); ++i)
    lines.push_back(body[i]);
  lines.push_back("^");
  lines.push_back("set term ; ^");
  return lines;
}

std::vector<std::string> TFrm_Viewer::UpdateFormat(const std::vector<std::string> &ddl) {
  std::vector<std::string> lines = {"qryScript:= CreateScript(Quorvanel); ", "qryScript.sql.text :="};
  lines.insert(lines.end(), ddl.begin(), ddl.end());
  for (size_t i = 0; i < lines.size(); ++i) {
    lines[i] = StringReplace(lines[i], "#$D#$A", "'+ #13#10 +", rfReplaceAll);
    if (i >= 2)
      lines[i] = "'" + lines[i] + "'+";
  }
  lines.push_back("qryScript.execute;");
  lines.push_back("qryScript.free;");
  return lines;
}

std::string TFrm_Viewer::TriggerHeader(int type, bool inactive, int position) {
  return tl::dbtools::TriggerHeaderText(type, inactive, position);
}

bool TFrm_Viewer::RunDDL(const std::vector<std::string> &lines, const std::string &failurePrefix) {
  TStringList text;
  for (const auto &l : lines)
    text.Add(l);
  TUniConnection *c = Connection();
  if (!c)
    return false;
  TUniTransaction tr;
  tr.SetDefaultConnection(c);
  TUniQvScript script;
  script.SetConnection(c);
  script.SetTransaction(&tr);
  script.SQL()->Assign(&text);
  try {
    tr.StartTransaction();
    script.Execute();
    if (tr.Active())
      tr.Commit();
    c->InvalidateMetadata();
    return true;
  } catch (const std::exception &e) {
    if (tr.Active())
      tr.Rollback();
    memError->SetText(std::string(e.what()) + "\r\n" + text.Text());
    MessageDlgTitled(Application->Title(), failurePrefix + e.what(), mtInformation, mbOK, mbOK);
    return false;
  }
}

TDataSet *TFrm_Viewer::ExportDataSet() {
  TDataSet *ds = DataPage->ActivePageIndex() == pgQuery ? static_cast<TDataSet *>(DataQry2) : TableViewer;
  if (!ds->Active()) {
    tl::db::Tell(tl::db::ApplicationTitle(), TranslateText("U moet de query uitvoeren voordat u hem kunt exporteren"), 2);
    return nullptr;
  }
  return ds;
}


namespace {

// Writes the lines that make() reads from the data set to the clipboard, the data set back on
// its row afterwards, and says so with the message.
void LinesToClipboard(TDataSet *ds, const std::function<std::vector<std::string>()> &make, const char *message) {
  const int keep = ds->RecNo();
  ds->DisableControls();
  std::vector<std::string> lines;
  try {
    lines = make();
  } catch (...) {
    ds->EnableControls();
    throw;
  }
  if (keep > 0)
    ds->SetRecNo(keep);
  ds->EnableControls();
  TStringList l;
  for (const auto &line : lines)
    l.Add(line);
  Clipboard()->SetAsText(l.Text());
  tl::db::Tell(tl::db::ApplicationTitle(), TranslateText(message), 2);
}

} // namespace

void TFrm_Viewer::ExportMasterDetail(const std::string &action) {
  TDataSet *ds = ExportDataSet();
  if (!ds)
    return;
  LinesToClipboard(
      ds, [&] { return tl::dbtools::MasterDetailScript(ds, tl::dbtools::MasterDetailExport(action), FDatabaseName); },
      "De gegevens zijn opgeslagen in het clipboard.");
}

void TFrm_Viewer::ExportStatements(bool update) {
  TDataSet *ds = ExportDataSet();
  if (!ds)
    return;
  std::string decimals = "2";
  if (!InputQuery(TranslateText("aantal dec"), TranslateText("aant decimalen"), decimals))
    return;
  const int dec = std::clamp(StrToIntDef(Trim(decimals), 2), 0, 15);
  const std::string table =
      ds == DataQry2 ? tl::dbtools::ExportTableName(DataQry2->SQL()->Text()) : TableViewer->TableName();
  LinesToClipboard(
      ds,
      [&] {
        if (!update)
          return tl::dbtools::InsertStatements(ds, table, dec);
        std::string key;
        if (TUniConnection *c = Connection()) {
          const auto &pk = c->PrimaryKeyOf(UpperCase(table));
          if (pk.size() == 1)
            key = pk[0];
        }
        return tl::dbtools::UpdateStatements(ds, table, key, dec);
      },
      "De data is opgeslagen in het clipboard");
}
