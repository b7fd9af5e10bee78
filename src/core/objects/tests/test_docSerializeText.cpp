#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "core/objects/docList.h"
#include "core/objects/docSerializeText.h"
#include "docSerializeTestTypes.h"

namespace {

std::string TempFile(const std::string &name) {
  auto dir = std::filesystem::temp_directory_path() / ("objB_txt_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

std::string ReadAll(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <class F> std::string Outline(F write) {
  const std::string file = TempFile("outline.txt");
  {
    TdocTxtWriter w(file, "unused", nullptr, true);
    write(w);
    w.Flush();
  }
  return ReadAll(file);
}

} // namespace

TEST(TextOutline, TreeOfNamedNodes) {
  auto *tree = new TdocTreeSet("Root", nullptr);
  tree->AddChild("A", new TSnExpr("A", "1+2"));
  tree->AddChild("B", nullptr);
  const std::string text = Outline([&](TdocTxtWriter &w) { w.WriteObject("T", tree); });
  EXPECT_EQ(text, "\r\n Root\r\n    A=1+2\r\n   B");
  TdocItem::FreeOrRelease(tree);
}

TEST(TextOutline, MultiLineExpressionIsIndentedAndFollowedByAnEmptyLine) {
  auto *e = new TSnExpr("A", "x\r\ny\r\nz");
  const std::string text = Outline([&](TdocTxtWriter &w) { w.WriteObject("E", e); });
  EXPECT_EQ(text, "\r\n A=x\r\n      y\r\n      z\r\n\r\n");
  TdocItem::FreeOrRelease(e);
}

TEST(TextOutline, SharedObjectLeavesNoTraceTheSecondTime) {
  auto *e = new TSnExpr("A", "1");
  auto *list = new TdocList();
  list->Add(e);
  list->Add(e);
  const std::string text = Outline([&](TdocTxtWriter &w) { w.WriteObject("L", list); });
  EXPECT_EQ(text, "\r\n  A=1\r\n");
  TdocItem::FreeOrRelease(list);
}

TEST(TextOutline, BareValuesRunIntoTheLine) {
  auto *obj = new TSnAllKinds();
  obj->SetFlag(true);
  obj->SetColour(1);
  obj->SetCount(3);
  obj->SetBig(4);
  obj->SetAmount(5);
  const std::string text = Outline([&](TdocTxtWriter &w) { w.WriteObject("O", obj); });
  // Text "=" line, Wide (no units), Letter (none), then True, 1, 3, 4, 5 bare.
  EXPECT_EQ(text, "=\r\nTrue1345");
  TdocItem::FreeOrRelease(obj);
}

TEST(TextOutline, UnwritableFileRaisesOnCreate) {
  EXPECT_THROW(TdocTxtWriter("/nonexistent-folder/x.txt", "", nullptr, true), EStreamError);
}
