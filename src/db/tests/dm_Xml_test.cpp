// The XML export base module: the save dialog's answer, saving into the data files folder, and
// descendants' element writers.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "db/MachineConfig.h"
#include "db/dm_Xml.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/rtl/FileUtils.h"

namespace {

class XmlExportModule : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    Folder = tl::test::TestFolder() + "/xmlfiles";
    ForceDirectories(Folder);
    MachineConfiguration().FilesFolder = Folder;
  }
  void TearDown() override {
    tl::db::SetSaveDialogHook(nullptr);
    ResetMachineConfiguration();
  }
  std::string Folder;
};

std::string ReadAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An export that writes every element upper-cased, as descendants override the writers.
class TUpperXml : public TdmXml {
public:
  void AddElement(const std::string &tag, const std::string &value, int maxLength, int indent) override {
    TdmXml::AddElement(UpperCase(tag), value, maxLength, indent);
  }
};

} // namespace

TEST_F(XmlExportModule, AskFileNameAnswersTheChosenPathWithTheFiltersExtension) {
  TdmXml dm;
  EXPECT_EQ(dm.AskFileName(), ""); // no dialog: as cancelled
  dm.SetFileName("audit.xml");
  TXmlSaveDialog seen;
  struct Case {
    bool Accept;
    std::string Typed;
    int FilterIndex;
    std::string Expected;
  } cases[] = {{false, "/x/a", 1, ""},
               {true, "/x/export", 1, "/x/export.xml"},
               {true, "/x/export", 2, "/x/export.*"},
               {true, "/x/export.txt", 1, "/x/export.txt"}};
  for (const Case &c : cases) {
    tl::db::SetSaveDialogHook([&](TXmlSaveDialog &d) {
      seen = d;
      d.FileName = c.Typed;
      d.FilterIndex = c.FilterIndex;
      return c.Accept;
    });
    EXPECT_EQ(dm.AskFileName(), c.Expected) << c.Typed << " " << c.FilterIndex;
  }
  EXPECT_EQ(seen.InitialDir, Folder);
  EXPECT_EQ(seen.FileName, "audit.xml");
  EXPECT_EQ(seen.Title, "Export naar XML");
  EXPECT_EQ(seen.DefaultExt, ".xml");
}

TEST_F(XmlExportModule, SaveFilesWritesIntoTheDataFilesFolder) {
  TdmXml dm;
  dm.SetFileName("audit.xml");
  dm.AddLine("<Audit>", 0);
  dm.AddElementChecked("Name", " A & B ", 0, 2, true);
  dm.AddElementChecked("Number", "", 0, 2, true);
  dm.AddLine("</Audit>", 0);
  dm.SaveFiles();
  EXPECT_EQ(ReadAll(Folder + "/audit.xml"), "<Audit>\r\n  <Name>A &amp; B</Name>\r\n</Audit>\r\n");
  EXPECT_EQ(ReadAll(Folder + "/ERROR__audit.txt"), "Verplichte tag voor:Number\r\n");

  TdmXml clean;
  clean.SetFileName("clean.xml");
  clean.AddLine("<Empty/>", 0);
  clean.SaveFiles();
  EXPECT_TRUE(FileExists(Folder + "/clean.xml"));
  EXPECT_FALSE(FileExists(Folder + "/ERROR__clean.txt"));
}

TEST_F(XmlExportModule, DescendantsWritersServeTheCheckedElements) {
  TUpperXml dm;
  dm.AddElementChecked("name", "x", 0, 0, false);
  ASSERT_EQ(dm.LineCount(), 1);
  EXPECT_EQ(dm.Lines()[0], "<NAME>x</NAME>");
}
