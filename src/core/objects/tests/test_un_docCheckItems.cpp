#include <gtest/gtest.h>

#include "core/objects/docUserMessaging.h"
#include "core/objects/un_docCheckItems.h"
#include "core/objects/un_docPreferences.h"
#include "core/objects/un_docRegistry.h"
#include "platform/win/RegistryTesting.h"

namespace {

class TWizard : public IdocCheckWizard {
public:
  std::string ReportTitle() const override { return "Controle"; }
  bool ReportBold(int kind) const override { return kind == 3; }
};

// A connection stand-in that publishes its names as the connection wrapper does.
class TFakeConnection : public TComponent {
  TL_CLASS(TFakeConnection, TComponent)
public:
  using TComponent::TComponent;
  std::string DatabaseName() const { return "Quorvanel"; }
  void SetDatabaseName(const std::string &) {}
  std::string SessionName() const { return "Session1"; }
  void SetSessionName(const std::string &) {}
};

class TCountingPresenter : public IdocUserMessagePresenter {
public:
  std::vector<std::string> Texts;
  void Present(TdocMessage *m, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    Texts.push_back(m->Text());
  }
};

} // namespace

TL_IMPLEMENT_COMPONENT(TFakeConnection, TComponent)
TL_PUBLISHED(TFakeConnection) {
  P.String("DatabaseName", &TFakeConnection::DatabaseName, &TFakeConnection::SetDatabaseName);
  P.String("SessionName", &TFakeConnection::SessionName, &TFakeConnection::SetSessionName);
}

TEST(CheckItems, RepairOnlyWithItsCheck) {
  TWizard wizard;
  TdocCheckItems items(&wizard);
  TdocCheckItem *item = items.AddItem();
  EXPECT_EQ(item->Name(), "TdocCheckItem");
  EXPECT_EQ(item->DisplayName(), "TdocCheckItem");
  item->SetDoRepair(true);
  EXPECT_FALSE(item->DoRepair());
  item->SetDoCheck(true);
  item->SetDoRepair(true);
  EXPECT_TRUE(item->DoRepair());
  EXPECT_FALSE(item->RunCheck());
  EXPECT_FALSE(item->RunRepair());
  item->OnCheck = [](TdocCheckItem *) { return true; };
  EXPECT_TRUE(item->RunCheck());
  EXPECT_EQ(items.GetOwner(), &wizard);
  EXPECT_EQ(items.GetItem(0), item);
}

TEST(CheckItems, ReportLayout) {
  TWizard wizard;
  TdocCheckItems items(&wizard);
  TdocCheckItem *item = items.AddItem();
  item->SetDisplayName("Hours");
  item->Header()->Add("H");
  item->Footer()->Add("F");
  item->AddReportMessage("ok");
  item->AddReportError("bad");
  EXPECT_TRUE(item->GetReport()->Count() == 0); // DoCheck off
  item->SetDoCheck(true);
  auto report = item->GetReport();
  EXPECT_EQ(report->ToVector(), (std::vector<std::string>{"{\\b Controle Hours}", "{\\par \\par}", "H", "{\\par}",
                                                          "{\\cf1 ok\\par}", "{\\b \\cf3 bad\\par}", "{\\par}", "F",
                                                          "{\\par}"}));
}

TEST(DocRegistry, DefaultsForMissingKeysAndValues) {
  tl::test::TScopedRegistryFiles files;
  {
    TRegistry w(KEY_ALL_ACCESS);
    w.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(w.OpenKey("\\Software\\Quorvanel", true));
    w.WriteString("Servernaam", "db1");
    w.WriteInteger("Port", 3050);
    w.CloseKey();
  }
  TdocRegistry reg;
  EXPECT_EQ(reg.RootKey(), rrkHKEY_LOCAL_MACHINE);
  std::string v;
  reg.ReadString("\\Software\\Quorvanel\\", "Servernaam", v, "none");
  EXPECT_EQ(v, "db1");
  reg.ReadString("\\Software\\Quorvanel\\", "Missing", v, "none");
  EXPECT_EQ(v, "none");
  reg.ReadString("\\Software\\Nothing", "Servernaam", v, "dflt");
  EXPECT_EQ(v, "dflt");
  EXPECT_EQ(reg.ReadInteger("\\Software\\Quorvanel", "Port", 1), 3050);
  EXPECT_EQ(reg.ReadInteger("\\Software\\Quorvanel", "Nope", 7), 7);
  EXPECT_TRUE(reg.KeyExists("\\Software\\Quorvanel"));
  reg.SetRootKey(rrkHKEY_CURRENT_USER);
  EXPECT_EQ(reg.RootKey(), rrkHKEY_CURRENT_USER);
  EXPECT_FALSE(reg.KeyExists("\\Software\\Quorvanel"));
  reg.SetRootKey(rrkNone);
  EXPECT_EQ(reg.RootKey(), rrkNone);
  EXPECT_EQ(reg.ReadInteger("\\Software\\Quorvanel", "Port", 1), 1);
}

TEST(DocPreferences, ConnectionNamesWinAndChangesAreRefused) {
  TCountingPresenter presenter;
  GetUserMessaging()->SetPresenter(&presenter);
  TdocPreferences prefs;
  prefs.SetDatabaseName("Mine");
  EXPECT_EQ(prefs.DatabaseName(), "Mine");
  {
    TFakeConnection conn;
    prefs.SetDatabase(&conn);
    EXPECT_EQ(prefs.DatabaseName(), "Quorvanel");
    EXPECT_EQ(prefs.SessionName(), "Session1");
    prefs.SetDatabaseName("Other");
    ASSERT_EQ(presenter.Texts.size(), 1u);
    EXPECT_EQ(presenter.Texts[0], "Can not change the database name when the database property is set.");
  }
  // The connection is gone: the stored name answers again.
  EXPECT_EQ(prefs.Database(), nullptr);
  EXPECT_EQ(prefs.DatabaseName(), "Mine");
  GetUserMessaging()->SetPresenter(nullptr);
}
