#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/objects/dm_XmlLines.h"
#include "platform/rtl/FileUtils.h"

TEST(XmlExportLines, ValueCleanUpAndLimits) {
  TdmXmlLines x;
  x.AddElement("Name", " A & B ", 0, 2);
  x.AddElement("Empty", " / ", 0, 0);
  x.AddElement("Cut", "abcdef", 3, 0);
  x.AddElement("Amp", "a&b", 3, 0);
  x.AddElement("Date", "01/02/2024", 0, 1);
  x.AddShortElement("S49", std::string(49, 'x'), 0);
  x.AddShortElementNoIndent("S50", std::string(50, 'y'));
  EXPECT_EQ(x.Lines().ToVector(),
            (std::vector<std::string>{"  <Name>A &amp; B</Name>", "<Cut>abc</Cut>", "<Amp>a&a</Amp>",
                                      " <Date>01022024</Date>", "<S49>" + std::string(49, 'x') + "</S49>",
                                      "<S50>" + std::string(49, 'y') + "</S50>"}));
}

TEST(XmlExportLines, AttributesFloatsDatesAndMandatory) {
  TdmXmlLines x;
  TStringList attrs;
  attrs.Add("a=\"1\"");
  attrs.Add("b=\"x/y\"");
  x.AddAttributeElement("Tag", attrs, 0, 1, true);
  x.AddFloatElement(" Amount ", "0.00", 12.5);
  x.AddDateElement("D", EncodeDate(2024, 3, 7));
  x.AddElementChecked("Opt", "", 0, 0, false);
  x.AddElementChecked("Must", " ", 0, 0, true);
  EXPECT_EQ(x.Lines().ToVector(), (std::vector<std::string>{" <Tag a=\"1\" b=\"x/y\"/>", "<Amount>" + FormatFloat("0.00", 12.5) + "</Amount>",
                                                            "<D>2024-03-07</D>"}));
  EXPECT_EQ(x.Errors().ToVector(), (std::vector<std::string>{"Verplichte tag voor:Must"}));
  EXPECT_EQ(TdmXmlLines::EscapeXml("a&'\"<>"), "a&amp;&apos;&quot;&lt;&gt;");
}

TEST(XmlExportLines, FileNamesAndSaving) {
  TdmXmlLines x;
  x.SetFileName("  C:\\exports\\au*di?t.xml ");
  EXPECT_EQ(x.FileName(), "audit.xml");
  const std::string filter = "XML Bestanden (*.xml)|*.xml|Alle bestanden (*.*)|*.*";
  EXPECT_EQ(TdmXmlLines::FilterExtension(filter, 1), ".xml");
  EXPECT_EQ(TdmXmlLines::FilterExtension(filter, 2), ".*");
  auto dir = std::filesystem::temp_directory_path() / ("objB_dmxml_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  x.AddLine("<root>", 0);
  x.AddError("missing");
  x.SaveFiles(dir.string());
  EXPECT_EQ(tl::ReadFileBytes((dir / "audit.xml").string()), "<root>\r\n");
  EXPECT_EQ(tl::ReadFileBytes((dir / "ERROR__audit.txt").string()), "missing\r\n");
}
