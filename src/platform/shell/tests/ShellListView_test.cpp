// The shell list view shows a folder's entries with their icons in the four styles and opens an
// entry with the desktop's program through the shell service.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/shell/ShellCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/ShellRecorder.h"

namespace {

class ShellListView : public ::testing::Test {
protected:
  void SetUp() override {
    FFolder = std::filesystem::temp_directory_path() / ("shell-view-" + std::to_string(::getpid()));
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder / "Rapporten");
    std::ofstream(FFolder / "planning.ods") << "x";
    std::ofstream(FFolder / "Adressen.txt") << "Dorpsstraat 1";
    std::ofstream(FFolder / ".verborgen") << "x";
    FForm = TCustomForm::Create<TForm>(nullptr);
    FForm->SetBounds(0, 0, 400, 300);
    FView = new TShellListView(FForm);
    FView->SetParent(FForm);
    FView->SetAlign(alClient);
    FForm->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override {
    FForm->Free();
    std::filesystem::remove_all(FFolder);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> n;
    for (int i = 0; i < FView->Count(); ++i) n.push_back(FView->Items(i).Name);
    return n;
  }
  std::filesystem::path FFolder;
  TForm *FForm = nullptr;
  TShellListView *FView = nullptr;
};

TEST_F(ShellListView, ListsTheFoldersEntriesFoldersFirstWithTheirIcons) {
  EXPECT_EQ(FView->Count(), 0);
  FView->SetRoot(FFolder.string());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Rapporten", "Adressen.txt", "planning.ods"}));
  EXPECT_TRUE(FView->Items(0).Folder);
  EXPECT_FALSE(FView->Items(1).Folder);
  for (TViewStyle style : {vsIcon, vsSmallIcon, vsList, vsReport}) {
    SCOPED_TRACE(style);
    FView->SetViewStyle(style);
    ASSERT_EQ(FView->Count(), 3);
    for (int i = 0; i < FView->Count(); ++i) EXPECT_TRUE(FView->ItemHasIcon(i)) << i;
  }
  // A new file shows after a refresh; a folder that does not exist shows nothing.
  std::ofstream(FFolder / "Begroting.ods") << "x";
  FView->Refresh();
  EXPECT_EQ(FView->Count(), 4);
  FView->SetRoot((FFolder / "bestaat-niet").string());
  EXPECT_EQ(FView->Count(), 0);
}

TEST_F(ShellListView, ADoubleClickOpensTheEntryWithTheDesktopsProgram) {
  auto *shell = new tl::TRecordingShellService;
  tl::TScopedShellService recorded{std::unique_ptr<tl::IShellService>(shell)};
  FView->SetRoot(FFolder.string());
  for (TViewStyle style : {vsIcon, vsReport}) {
    SCOPED_TRACE(style);
    shell->Clear();
    FView->SetViewStyle(style);
    tl::test::ProcessEvents();
    tl::test::DblClickShellItem(FView, 1);
    const auto requests = shell->Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].File, (FFolder / "Adressen.txt").string());
    EXPECT_EQ(requests[0].Verb, "open");
  }
  // A sub-folder opens on the desktop too; the view stays on its folder.
  shell->Clear();
  tl::test::DblClickShellItem(FView, 0);
  ASSERT_EQ(shell->Requests().size(), 1u);
  EXPECT_EQ(shell->Requests()[0].File, (FFolder / "Rapporten").string());
  EXPECT_EQ(FView->Root(), FFolder.string());
}

} // namespace
