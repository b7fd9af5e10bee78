#include <gtest/gtest.h>

#include "core/objects/docUserMessaging.h"
#include "db/DBUtils.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/db/kbmMemTable.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "ui/Frm_Quorvanel.h"
#include "ui/MessageForms.h"
#include "ui/ScriptRegistration.h"

namespace {

class TFrmScripted : public TFrmQuorvanel {
  TL_CLASS(TFrmScripted, TFrmQuorvanel)
public:
  explicit TFrmScripted(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  int Inserts = 0;
  void Insertrecord() override { ++Inserts; }
};

tl::script::TScriptAdapterModule *BaseFormAdapter(std::vector<std::unique_ptr<tl::script::TScriptAdapterModule>> &all,
                                                  tl::script::TScriptRegistry &registry) {
  all = tl::script::CreateAdapterModules();
  for (auto &m : all) {
    tl::script::TScriptRegistry r;
    m->Register(r);
    if (r.FindClass("TFrmQuorvanel")) {
      m->Register(registry);
      return m.get();
    }
  }
  return nullptr;
}

} // namespace

TL_IMPLEMENT_FORM(TFrmScripted, TFrmQuorvanel)

TEST(ScriptInterface, BaseFormDeclaresItselfAndDispatchesCalls) {
  std::vector<std::unique_ptr<tl::script::TScriptAdapterModule>> all;
  tl::script::TScriptRegistry registry;
  tl::script::TScriptAdapterModule *adapter = BaseFormAdapter(all, registry);
  ASSERT_NE(nullptr, adapter);
  const tl::script::TScriptClassDecl *decl = registry.FindClass("TFrmQuorvanel");
  EXPECT_EQ("TForm", decl->ParentName);
  EXPECT_EQ("constructor Create(AOwner: TComponent)", decl->Constructor);
  EXPECT_EQ(9u, decl->Methods.size());
  EXPECT_EQ("procedure SyncDetail(Sender:TDataSet;EventKind:TQvEventKind)", decl->Methods[4]);

  auto *f = TCustomForm::Create<TFrmScripted>(Application);
  tl::script::TScriptValue result;
  ASSERT_TRUE(adapter->CallMethod(f, "TFrmQuorvanel", "INSERTRECORD", {}, result));
  EXPECT_EQ(1, f->Inserts);
  EXPECT_EQ(tl::script::TScriptValue(int64_t(0)), result);
  // A tab sheet view asked without its last argument: the tab takes the form name.
  auto *pages = new TPageControl(f);
  pages->SetParent(f);
  ASSERT_TRUE(adapter->CallMethod(f, "TFrmQuorvanel", "CREATEVIEWINTABSHEET",
                                  {std::string("TFrmScripted"), static_cast<TObject *>(pages), std::string("Notities"),
                                   static_cast<TObject *>(nullptr)},
                                  result));
  ASSERT_TRUE(std::holds_alternative<TObject *>(result));
  EXPECT_NE(nullptr, std::get<TObject *>(result));
  EXPECT_EQ("Notities", pages->Pages(0)->Caption());
  // A view that cannot be made gives none, without a message.
  adapter->CallMethod(f, "TFrmQuorvanel", "CREATEVIEW", {std::string("TFrmGeenVenster")}, result);
  EXPECT_EQ(tl::script::TScriptValue(static_cast<TObject *>(nullptr)), result);
  f->Free();
}

TEST(ScriptInterface, SyncDetailRunsOnlyTheEnabledActionOfTheEvent) {
  auto *f = TCustomForm::Create<TFrmScripted>(Application);
  auto *a = dynamic_cast<TFrmQuorvanel *>(f->CreateView("TFrmQuorvanel", "", nullptr));
  auto *b = dynamic_cast<TFrmQuorvanel *>(f->CreateView("TFrmQuorvanel", "", nullptr));
  std::vector<std::string> ran;
  auto add = [&](TFrmQuorvanel *view, const char *name, bool enabled, const char *tag) {
    auto *act = new TAction(view);
    act->SetName(name);
    act->SetEnabled(enabled);
    act->OnExecute = [&ran, tag](TObject *s) { ran.push_back(std::string(tag) + ":" + (s ? s->ClassName() : "")); };
  };
  add(a, "actAfterOpen", true, "a");
  add(a, "actAfterScroll", true, "a-scroll");
  add(b, "actAfterOpen", false, "b");
  TkbmMemTable master(nullptr);
  f->SyncDetail(&master, evkAfterOpen);
  EXPECT_EQ((std::vector<std::string>{"a:TkbmMemTable"}), ran);
  f->Free();
}

class StoredScripts : public tl::test::TAdministrationFixture {};

TEST_F(StoredScripts, EachFailingScriptWarnsAndTheNextOneFollows) {
  tl::test::ScriptedDialogs dialogs;
  SetUserMessaging(std::make_unique<TdocUserMessaging>(nullptr, nullptr));
  tl::ui::InstallMessageWindows();
  auto *f = TCustomForm::Create<TFrmScripted>(Application);
  f->LoadSubForms(); // no rows: nothing
  EXPECT_EQ(0u, dialogs.Requests().size());

  Exec("insert into TBL_SCRIPTING (SCC_ID, SCC_NAME, SCC_FUNCTIONNAME, SCC_SCRIPT) values (1, 'SalarisEditOpties', "
       "'Eerste', 'begin x end.')");
  Exec("insert into TBL_SCRIPTING (SCC_ID, SCC_NAME, SCC_FUNCTIONNAME, SCC_SCRIPT) values (2, 'SalarisEditOpties', "
       "'Tweede', 'begin raise Exception.Create(''stop'') end.')");
  Exec("insert into TBL_SCRIPTING (SCC_ID, SCC_NAME, SCC_FUNCTIONNAME, SCC_SCRIPT) values (3, 'Anders', 'Derde', '')");
  std::vector<std::string> texts;
  for (int i = 0; i < 2; ++i)
    dialogs.OnModal([&](TCustomForm *m) {
      texts.push_back(m->Find<TMemo>("memMessage")->Text());
      tl::test::Click(m->Find<TButton>("btnOK"));
    });
  f->LoadSubForms();
  ASSERT_EQ(2u, texts.size());
  EXPECT_EQ(0u, texts[0].find("Fout bij runnen script SalarisEditOpties.Eerste ")) << texts[0];
  EXPECT_EQ(0u, texts[1].find("Fout bij uitvoeren script SalarisEditOpties.Tweede stop at line 1")) << texts[1];
  f->Free();
  tl::ui::RemoveMessageWindows();
  SetUserMessaging(nullptr);
}
