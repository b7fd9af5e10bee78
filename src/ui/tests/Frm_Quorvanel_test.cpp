#include <gtest/gtest.h>

#include "platform/db/DB.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/DBCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_Quorvanel.h"

// A window as the modules write them: its own resource on top of the base one, members bound
// by name, handlers bound by name, record commands overridden.
class TFrmTestRecords : public TFrmQuorvanel {
  TL_CLASS(TFrmTestRecords, TFrmQuorvanel)
public:
  explicit TFrmTestRecords(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TPanel *pnlTop = nullptr;
  TButton *btnNew = nullptr;
  TAction *actNew = nullptr;
  TDBEdit *edtName = nullptr;
  std::vector<std::string> Log;
  int CreateCount = 0;

  void Insertrecord() override { Log.push_back("insert"); }
  void Editrecord() override { Log.push_back("edit"); }
  void PrintRecord(bool Preview) override { Log.push_back(Preview ? "preview" : "print"); }
  void FormCreate(TObject *Sender) override {
    TFrmQuorvanel::FormCreate(Sender);
    ++CreateCount;
  }
  void ActNewExecute(TObject *) { PostAction(this, [this](TObject *s) { Ran(s); }); }
  void Ran(TObject *Sender) {
    Log.push_back(std::string("ran:") + (Sender ? Sender->ClassName() : "none") + (InHandler ? ":in-handler" : ""));
  }
  void WndProc(TMessage &m) override {
    // Other messages may free the window (a release): nothing of it is touched after them.
    if (m.Msg != WM_POSTACTION) return TFrmQuorvanel::WndProc(m);
    const bool outer = InHandler;
    InHandler = true;
    TFrmQuorvanel::WndProc(m);
    InHandler = outer;
  }
  bool InHandler = false;

protected:
  void BindComponents() override {
    Bind(pnlTop, "pnlTop");
    Bind(btnNew, "btnNew");
    Bind(actNew, "actNew");
    Bind(edtName, "edtName");
  }
};

TL_IMPLEMENT_FORM(TFrmTestRecords, TFrmQuorvanel)
TL_PUBLISHED(TFrmTestRecords) { P.Method<TNotifyEvent>("ActNewExecute", &TFrmTestRecords::ActNewExecute); }

namespace {

const char *const kTestRecords = R"(inherited FrmTestRecords: TFrmTestRecords
  Caption = 'Relaties'
  object pnlTop: TPanel
    Align = alTop
    Height = 41
    Caption = 'Zoeken'
    object btnNew: TButton
      Left = 8
      Top = 8
      Caption = 'Nieuw'
      Action = actNew
    end
    object edtName: TDBEdit
      Left = 100
      Top = 8
      DataSource = dsMain
      DataField = 'NAAM'
    end
  end
  object alMain: TActionList
    object actNew: TAction
      Caption = 'Nieuw'
      ShortCut = 45
      OnExecute = ActNewExecute
    end
  end
  object dsMain: TDataSource
  end
  object pmRecords: TPopupMenu
    object mniOwnCaption: TMenuItem
      Caption = 'Nieuwe relatie'
      Action = actNew
    end
    object mniActionCaption: TMenuItem
      Action = actNew
    end
  end
end
)";
const bool kRegistered = tl::ui::RegisterFormResource("TFrmTestRecords", kTestRecords, "Frm_TestRecords.form");

// An owner with a data source of the name the window's edit refers to.
struct DataOwner : TComponent {
  DataOwner() : TComponent(nullptr) {
    ds = new TDataSource(this);
    ds->SetName("dsMain");
  }
  TDataSource *ds;
};

TFrmTestRecords *NewWindow() {
  return dynamic_cast<TFrmTestRecords *>(CreateFormByClassName("TFrmTestRecords", Application));
}

} // namespace

TEST(BaseForm, DescendantCreatedByClassNameReadsBaseAndOwnResource) {
  ASSERT_TRUE(kRegistered);
  TFrmTestRecords *f = NewWindow();
  ASSERT_NE(nullptr, f);
  // From the base resource.
  EXPECT_EQ(680, f->ClientWidth());
  EXPECT_EQ(438, f->ClientHeight());
  EXPECT_TRUE(f->KeyPreview());
  EXPECT_EQ("MS Sans Serif", f->Font()->Name());
  // From its own: components nested, members bound, the create handler of the base resource
  // reaching the descendant's override once.
  EXPECT_EQ("Relaties", f->Caption());
  EXPECT_EQ(f->pnlTop, f->btnNew->Parent());
  EXPECT_EQ(f->actNew, f->btnNew->Action());
  EXPECT_EQ(1, f->CreateCount);
  EXPECT_EQ("TFrmTestRecords", f->FormClassName());
  EXPECT_TRUE(f->Editable());
  f->Free();
}

// A menu entry with a caption of its own in the resource keeps it when it is linked to an
// action; one without takes the action's caption, and follows later changes of it.
TEST(BaseForm, AResourceCaptionOfAMenuEntryStandsBesideItsAction) {
  TFrmTestRecords *f = NewWindow();
  auto *own = dynamic_cast<TMenuItem *>(f->FindComponent("mniOwnCaption"));
  auto *plain = dynamic_cast<TMenuItem *>(f->FindComponent("mniActionCaption"));
  ASSERT_TRUE(own && plain);
  EXPECT_EQ(f->actNew, own->Action());
  EXPECT_EQ("Nieuwe relatie", own->Caption());
  EXPECT_EQ("Nieuw", plain->Caption());
  f->actNew->SetCaption("Toevoegen");
  EXPECT_EQ("Toevoegen", plain->Caption());
  f->Free();
}

TEST(BaseForm, RecordCommandsReachTheDescendantThroughTheBase) {
  TFrmTestRecords *f = NewWindow();
  // What the main window does with its active child.
  TFrmQuorvanel *child = f;
  child->Insertrecord();
  child->Editrecord();
  child->PrintRecord(false);
  child->PrintRecord(true);
  child->Deleterecord(); // not overridden: the base does nothing
  EXPECT_EQ((std::vector<std::string>{"insert", "edit", "print", "preview"}), f->Log);
  f->Free();
}

TEST(BaseForm, PostActionRunsTheMethodInTheTargetWindowsHandler) {
  TFrmTestRecords *f = NewWindow();
  TFrmTestRecords *other = NewWindow();
  // Clicking the button runs the action, which posts its work to its own window.
  tl::test::Realize(f);
  f->btnNew->Click();
  ASSERT_EQ(1u, f->Log.size());
  EXPECT_EQ("ran:TFrmTestRecords:in-handler", f->Log[0]);
  // Posted from another window with this one as sender: runs in this one's handler.
  other->PostAction(f, [f](TObject *s) { f->Ran(s); });
  ASSERT_EQ(2u, f->Log.size());
  EXPECT_EQ("ran:TFrmTestRecords:in-handler", f->Log[1]);
  // An action as sender runs in the posting window.
  other->PostAction(f->actNew, [other](TObject *s) { other->Ran(s); });
  ASSERT_EQ(1u, other->Log.size());
  EXPECT_EQ("ran:TAction:in-handler", other->Log[0]);
  // A sender that is neither an action nor a window, or none: nothing runs.
  TStringList notASender;
  bool ran = false;
  f->PostAction(&notASender, [&](TObject *) { ran = true; });
  f->PostAction(nullptr, [&](TObject *) { ran = true; });
  EXPECT_FALSE(ran);
  // A failure inside the method reaches the caller.
  EXPECT_THROW(f->PostAction(f, [](TObject *) { throw EConvertError("kapot"); }), EConvertError);
  other->Free();
  f->Free();
}

TEST(BaseForm, PostOpenFormOpensTheWindowClassByName) {
  TFrmTestRecords *f = NewWindow();
  const int before = Screen->FormCount();
  f->PostOpenForm(f, "TFrmTestRecords", "not used");
  ASSERT_EQ(before + 1, Screen->FormCount());
  TCustomForm *opened = Screen->Forms(Screen->FormCount() - 1);
  EXPECT_EQ("TFrmTestRecords", opened->ClassName());
  EXPECT_TRUE(opened->Visible());
  opened->Free();
  // An unknown class: the registry's failure reaches the caller; nothing is opened.
  EXPECT_THROW(f->PostOpenForm(f, "TFrmDoesNotExist", ""), EClassNotFound);
  EXPECT_EQ(before, Screen->FormCount());
  f->Free();
}

TEST(BaseForm, ViewsInTabSheetsPanelsAndTheWindowItself) {
  TFrmTestRecords *host = NewWindow();
  auto *pages = new TPageControl(host);
  pages->SetParent(host);
  TCustomForm *v = host->CreateViewinTabsheet("TFrmTestRecords", pages, "Adressen", nullptr);
  ASSERT_NE(nullptr, v);
  ASSERT_EQ(1, pages->PageCount());
  EXPECT_EQ("tbsAdressen", pages->Pages(0)->Name());
  EXPECT_EQ("Adressen", pages->Pages(0)->Caption()); // the caption defaults to the form name
  EXPECT_EQ(pages->Pages(0), v->Parent());
  EXPECT_EQ(alClient, v->Align());
  EXPECT_EQ(bsNone, v->BorderStyle());
  EXPECT_EQ(host, v->Owner());
  TCustomForm *inPanel = host->CreateViewinPanel("TFrmTestRecords", host->pnlTop, "", nullptr);
  ASSERT_NE(nullptr, inPanel);
  EXPECT_EQ(host->pnlTop, inPanel->Parent());
  TCustomForm *filling = host->CreateViewinTabsheet("TFrmTestRecords", nullptr, "X", nullptr);
  ASSERT_NE(nullptr, filling);
  EXPECT_EQ(host, filling->Parent());
  // Unknown class: none, and no tab sheet left behind.
  EXPECT_EQ(nullptr, host->CreateViewinTabsheet("TFrmOnbekend", pages, "Y", nullptr));
  EXPECT_EQ(nullptr, host->CreateView("TStringList", "", nullptr));
  EXPECT_EQ(1, pages->PageCount());
  host->Free();
}

TEST(BaseForm, LinkDataSourcesRepointsToTheDataModulesComponentOfThatName) {
  TFrmTestRecords *host = NewWindow();
  DataOwner dm;
  auto *view = dynamic_cast<TFrmTestRecords *>(host->CreateView("TFrmTestRecords", "", &dm));
  ASSERT_NE(nullptr, view);
  EXPECT_EQ(dm.ds, view->edtName->DataSource());
  // A data module without that component leaves the control without a data source.
  TComponent empty(nullptr);
  view->LinkDataSources(&empty);
  EXPECT_EQ(nullptr, view->edtName->DataSource());
  host->Free();
}

TEST(BaseForm, InsKeyActionsOnlyInTheActiveWindow) {
  TFrmTestRecords *a = NewWindow();
  TFrmTestRecords *b = NewWindow();
  // An embedded view's Ins action loses its shortcut for good.
  auto *view = dynamic_cast<TFrmTestRecords *>(a->CreateViewinPanel("TFrmTestRecords", a->pnlTop, "", nullptr));
  ASSERT_NE(nullptr, view);
  auto *holder = new TPanel(view->pnlTop);
  holder->SetParent(view->pnlTop);
  auto *embedded = new TAction(holder);
  embedded->SetShortCut(ShortCut(VK_INSERT, 0));
  a->OnDeactivate(a);
  b->OnActivate(b);
  EXPECT_FALSE(a->actNew->Enabled());
  EXPECT_FALSE(embedded->Enabled());
  EXPECT_EQ(0, embedded->ShortCut());
  EXPECT_TRUE(b->actNew->Enabled());
  a->OnActivate(a);
  b->OnDeactivate(b);
  EXPECT_TRUE(a->actNew->Enabled());
  EXPECT_EQ(ShortCut(VK_INSERT, 0), a->actNew->ShortCut());
  EXPECT_TRUE(embedded->Enabled());
  EXPECT_EQ(0, embedded->ShortCut());
  EXPECT_FALSE(b->actNew->Enabled());
  // An action freed while switched off is forgotten.
  a->OnDeactivate(a);
  holder->Free();
  a->OnActivate(a);
  EXPECT_TRUE(a->actNew->Enabled());
  b->Free();
  a->Free();
}

bool IsOpen(const TCustomForm *f) {
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (Screen->Forms(i) == f) return true;
  return false;
}

TEST(BaseForm, ClosingAnMdiChildFreesItOtherWindowsStay) {
  auto *main = TCustomForm::Create<TForm>(Application);
  main->SetFormStyle(fsMDIForm);
  TCustomForm *previous = Application->MainForm();
  Application->SetMainForm(main);
  TFrmTestRecords *child = NewWindow();
  child->SetFormStyle(fsMDIChild);
  TFrmTestRecords *plain = NewWindow();
  plain->Show();
  child->Close();
  plain->Close();
  tl::test::ProcessEvents();
  EXPECT_FALSE(IsOpen(child));
  EXPECT_TRUE(IsOpen(plain));
  plain->Free();
  Application->SetMainForm(previous);
  main->Free();
}

TEST(BaseForm, ConfirmDeleteAsksAndAnswersOk) {
  tl::test::ScriptedDialogs dialogs;
  TFrmTestRecords *f = NewWindow();
  // Without a message window installed the question keeps its default answer, OK.
  EXPECT_TRUE(f->ConfirmDelete("deze relatie"));
  f->Free();
}

TEST(WindowResources, EveryRegisteredWindowIsCreatedFromItsResource) {
  for (const tl::ui::TFormResource &r : tl::ui::FormResources()) {
    SCOPED_TRACE(r.SourceName);
    // The message windows are made for a message; their tests create them.
    if (r.ClassName == "TMessageForm" || r.ClassName == "TStdMessageForm" || r.ClassName == "TWinMessageForm")
      continue;
    TCustomForm *f = nullptr;
    try {
      f = CreateFormByClassName(r.ClassName, Application);
    } catch (const std::exception &e) {
      ADD_FAILURE() << r.ClassName << ": " << e.what();
    }
    if (f) f->Free();
  }
}

class TFrmBadResource : public TFrmQuorvanel {
  TL_CLASS(TFrmBadResource, TFrmQuorvanel)
public:
  explicit TFrmBadResource(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
};
TL_IMPLEMENT_CLASS_WITH(TFrmBadResource, TFrmQuorvanel,
                        [](TComponent *o) -> TObject * { return TCustomForm::Create<TFrmBadResource>(o); })
// Known by name, as every window with a resource: the test of every registered window creates it
// from the sound resource the test below leaves, in whatever order the two run.
TL_REGISTER_CLASS(TFrmBadResource)

TEST(WindowResources, UnknownClassPropertyOrHandlerFailsNamingIt) {
  struct Case {
    const char *Text;
    const char *Named;
  };
  const Case cases[] = {
      {"inherited F: TFrmBadResource\n  object x: TNoSuchControl\n  end\nend\n", "TNoSuchControl"},
      {"inherited F: TFrmBadResource\n  object x: TPanel\n    Colour = 1\n  end\nend\n", "Colour"},
      {"inherited F: TFrmBadResource\n  OnShow = FormShows\nend\n", "FormShows"},
  };
  for (const Case &c : cases) {
    tl::ui::RegisterFormResource("TFrmBadResource", c.Text, "Frm_BadResource.form");
    try {
      TCustomForm::Create<TFrmBadResource>(Application)->Free();
      ADD_FAILURE() << "no failure for " << c.Named;
    } catch (const std::exception &e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.Named)) << e.what();
      EXPECT_NE(std::string::npos, std::string(e.what()).find("Frm_BadResource.form")) << e.what();
    }
  }
  // Leave a sound resource so that the test of every registered window passes.
  tl::ui::RegisterFormResource("TFrmBadResource", "inherited F: TFrmBadResource\nend\n", "Frm_BadResource.form");
}

// ---------------------------------------------------------------- translation at creation

#include "core/session/un_ApplicationSettings.h"
#include "platform/vcl/Menus.h"
#include "ui/un_Translate.h"

namespace {

class English : public ::testing::Test {
protected:
  void SetUp() override {
    GetApplicationSettings().PathSettings.G11nPath = TL_G11N_DIR;
    GetApplicationSettings().G11nSettings = {"nl", "NL", "en", "US"};
    // An English machine at start-up.
    GetApplicationSettings().SetLanguage(2);
    MachineLanguage = "2";
    ASSERT_TRUE(InitTranslations());
    ReloadTranslationLanguages();
  }
  void TearDown() override {
    DoneTranslations();
    MachineLanguage = "0";
  }
};

// Translates itself and keeps the walk out of what it owns.
class TSelfTranslating : public TComponent, public IdocTranslatableComponent {
public:
  explicit TSelfTranslating(TComponent *o) : TComponent(o) {}
  std::string Text = "Opslaan";
  bool TranslateWith(IdocTranslator *t, bool &owned) override {
    t->Translate(Text, Text);
    owned = false;
    return true;
  }
};

} // namespace

TEST_F(English, WindowIsTranslatedWhenCreated) {
  TFrmTestRecords *f = NewWindow();
  EXPECT_EQ("Search", f->pnlTop->Caption());
  EXPECT_EQ("New", f->actNew->Caption());
  f->Free();
}

TEST_F(English, WalkFollowsTheRulesOfEachControl) {
  auto *f = TCustomForm::Create<TForm>(Application);
  auto *menu = new TMainMenu(f);
  menu->SetAutoHotkeys(maAutomatic);
  auto *top = new TMenuItem(f);
  top->SetCaption("&Opslaan");
  top->SetAutoHotkeys(maParent);
  menu->Items()->Add(top);
  auto *line = new TMenuItem(f);
  line->SetCaption("-");
  top->Add(line);
  auto *combo = new TComboBox(f);
  combo->SetParent(f);
  combo->Items()->Add("Nieuw");
  combo->Items()->Add("Wijzigen");
  combo->Items()->Add("Verwijderen");
  combo->SetItemIndex(2);
  auto *memo = new TMemo(f);
  memo->SetParent(f);
  memo->SetText("\r\n\r\n  Niet te vinden  \r\n");
  auto *action = new TAction(f);
  action->SetCaption("Nieuw");
  auto *button = new TButton(f);
  button->SetParent(f);
  button->SetAction(action);
  button->SetCaption("Zoeken"); // the action has a caption of its own: the button's stays
  auto *self = new TSelfTranslating(f);
  auto *inner = new TButton(self);
  inner->SetCaption("Opslaan");

  TextTranslator->Translate(f);
  EXPECT_EQ("Save", top->Caption()) << "automatic hot keys: looked up without the ampersand";
  EXPECT_EQ("-", line->Caption());
  EXPECT_EQ("Delete", combo->Items()->Get(2));
  EXPECT_EQ(2, combo->ItemIndex());
  EXPECT_EQ("Niet te vinden", memo->Text());
  EXPECT_EQ("New", action->Caption());
  EXPECT_EQ("Save", self->Text);
  EXPECT_EQ("Opslaan", inner->Caption()) << "the self-translating component kept the walk out";
  f->Free();
}

TEST(TranslationWalk, UnhandledComponentIsReportedWithItsOwnerPath) {
  struct Sink : IdocMessageSink {
    std::vector<std::string> Texts;
    void LogMessage(TdocMessage *m) override { Texts.push_back(m->Text()); }
  } sink;
  TdocTranslate t(&sink, std::string(TL_G11N_DIR) + "/Quorvanel2005.rdb", std::string(TL_G11N_DIR) + "/Dutch.tdb");
  TComponent window(nullptr);
  window.SetName("FrmA");
  auto *frame = new TComponent(&window);
  auto *leaf = new TComponent(frame);
  (void)leaf;
  sink.Texts.clear();
  t.Translate(&window);
  t.Translate(nullptr);
  ASSERT_GE(sink.Texts.size(), 4u);
  EXPECT_NE(std::string::npos, sink.Texts[2].find("FrmA.<No Name>.<No Name>")) << sink.Texts[2];
  EXPECT_NE(std::string::npos, sink.Texts.back().find("not assgined")) << sink.Texts.back();
}

#include "platform/vcl/Dialogs.h"
#include "ui/TranslateComponents.h"
#include "ui/vizSelection.h"

TEST_F(English, CallbackTranslatesTheOwnAndPackControls) {
  auto *f = TCustomForm::Create<TForm>(Application);
  auto *selection = new TvizSelection(f);
  selection->Title = "Zoeken";
  auto *col = static_cast<TvizSelectionColumn *>(selection->Columns()->Add());
  col->Caption = "Nummer";
  auto *save = new TSaveDialog(f);
  save->SetTitle("Opslaan");
  TextTranslator->Translate(f);
  EXPECT_EQ("Search", selection->Title);
  EXPECT_EQ("Number", col->Caption);
  EXPECT_EQ(TextTranslator, dynamic_cast<TdocMultiTranslate *>(selection->Translator()))
      << "the selection keeps the translator for the texts it builds later";
  EXPECT_EQ("Save", save->Title());
  // The module-level texts of the grids were translated at start-up, placeholders kept.
  EXPECT_EQ("Type %s and press Enter", ModuleTexts().SearchIntegerPrompt);
  EXPECT_EQ("Today", ModuleTexts().DateToday);
  f->Free();
}

TEST(TranslationCallback, ReportComponentsKeepTheWalkOut) {
  // A class known only by name: the report dispatcher handles it and stops the walk below it.
  TComponent plain(nullptr);
  bool children = true;
  EXPECT_FALSE(TranslateReportComponent(&plain, nullptr, nullptr, children));
  EXPECT_TRUE(children);
}

#include "ui/Frm_SmallDialogs.h"

TEST_F(English, LanguageDialogListsTheTranslatorsLanguages) {
  tl::test::ScriptedDialogs dialogs;
  auto *f = dynamic_cast<TfrmLanguageSelector *>(CreateFormByClassName("TfrmLanguageSelector", Application));
  ASSERT_NE(nullptr, f);
  EXPECT_EQ("Change language", f->Caption());
  ASSERT_EQ(3, f->cbLanguage->Items()->Count());
  EXPECT_EQ("Nederlands", f->cbLanguage->Items()->Get(0));
  f->SetLanguageIndex(1);
  dialogs.OnModal([](TCustomForm *m) { tl::test::Click(m->Find<TButton>("btnOk")); });
  EXPECT_EQ(mrOk, f->ShowModal());
  EXPECT_EQ(1, f->GetLanguageIndex());
  f->Free();
}

#include "ui/vizcxCaptions.h"

TEST_F(English, CaptionControlsTranslateThemselves) {
  auto *f = TCustomForm::Create<TForm>(Application);
  auto *group = new TvizcxRadioGroup(f);
  group->SetParent(f);
  group->SetBounds(0, 0, 400, 100);
  group->SetCaption("Zoeken");
  group->SetHint("Opslaan");
  group->Items()->Add("Nieuw");
  group->Items()->Add("Wijzigen");
  auto *inner = new TButton(group);
  inner->SetCaption("Opslaan");
  auto *box = new TvizcxGroupBox(f);
  box->SetParent(f);
  box->SetBounds(0, 100, 400, 100);
  box->SetCaption("Nummer");
  auto *pc = new TvizcxPageControl(f);
  pc->SetParent(f);
  auto *page = new TvizcxTabSheet(f);
  page->SetPageControl(pc);
  page->SetCaption("Afdeling");
  TextTranslator->Translate(f);
  EXPECT_EQ("Search", group->Caption());
  EXPECT_EQ("Save", group->Hint());
  EXPECT_EQ("New", group->Items()->Get(0));
  EXPECT_EQ("Edit", group->Items()->Get(1));
  EXPECT_EQ("Opslaan", inner->Caption()) << "the group keeps the walk out of what it owns";
  EXPECT_EQ("Number", box->Caption());
  EXPECT_EQ("Department", page->Caption());
  f->Free();
}

#include "platform/grid/dxDBGrid.h"
#include "platform/rtl/FileUtils.h"

TEST(BaseForm, GridSwitchesBetweenMultiSelectAndEditing) {
  TFrmTestRecords *f = NewWindow();
  auto *grid = new TdxDBGrid(f);
  f->SetGridMultiSelect(grid);
  EXPECT_TRUE(grid->Options() & egoMultiSelect);
  EXPECT_TRUE(grid->Options() & egoAutoSearch);
  EXPECT_FALSE(grid->Options() & egoEditing);
  EXPECT_TRUE(grid->OptionsView() & edgoInvertSelect);
  f->SetGridEditing(grid);
  EXPECT_FALSE(grid->Options() & egoMultiSelect);
  EXPECT_FALSE(grid->Options() & egoAutoSearch);
  EXPECT_TRUE(grid->Options() & egoEditing);
  EXPECT_FALSE(grid->OptionsView() & edgoInvertSelect);
  EXPECT_TRUE(grid->Options() & egoCanInsert) << "other options stay";
  f->Free();
}

TEST(BaseForm, ProfileLinesNameTheWindowAndTheSeconds) {
  TFrmTestRecords *f = NewWindow();
  f->SetName("FrmVeelTeLangeNaamVoorHetLog");
  f->StartTime = EncodeDate(2026, 1, 1);
  f->StopTime = f->StartTime + 1.5 / 86400.0;
  f->LogProfile("Openen");
  ASSERT_NE(nullptr, f->ProfilingWindow);
  EXPECT_EQ("profiling", f->ProfilingWindow->Caption());
  TStrings *lines = f->ProfilingWindow->Find<TMemo>("Memo")->Lines();
  ASSERT_EQ(1, lines->Count());
  EXPECT_EQ("FrmVeelTeLangeN : Openen 1" + std::string(1, FormatSettings.DecimalSeparator) + "50 sec", lines->Get(0));
  f->ProfilingWindow->Free();
  EXPECT_EQ(nullptr, f->ProfilingWindow);
  f->Free();
}

TEST(BaseForm, FormTextRelativeToTheParentClass) {
  TFrmTestRecords *f = NewWindow();
  const std::string file = tl::test::TempDir() + "/FrmTestRecords.txt";
  f->SaveParentFormText(file);
  TStringList text;
  text.LoadFromFile(file);
  const std::string all = text.Text();
  EXPECT_EQ(0u, all.find("inherited FrmTestRecords: TFrmTestRecords")) << all;
  EXPECT_NE(std::string::npos, all.find("object pnlTop: TPanel")) << all;
  EXPECT_NE(std::string::npos, all.find("OnExecute = ActNewExecute")) << all;
  EXPECT_EQ(std::string::npos, all.find("ClientWidth")) << "what the parent has already is left out";
  EXPECT_EQ(std::string::npos, all.find("OnCreate")) << all;
  f->Free();
}
