#include <gtest/gtest.h>

#include "MessageRecorder.h"

#include <cmath>

#include "platform/db/kbmMemTable.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/TestKit.h"
#include "reports/docs/Frm_EtiketFormaat.h"
#include "ui/controls/vizNumEdits.h"

using tl::report::TPageItem;

namespace {

std::unique_ptr<TkbmMemTable> Addresses(int n, bool withTav = false) {
  auto t = std::make_unique<TkbmMemTable>(nullptr);
  for (const char *f : {"CN_LASTNAME", "AW_TAV", "AW_STREET", "AW_HOUSENUMBER", "AW_HOUSE_NUMBER_SUFFIX", "AW_ZIPCODE",
                        "AW_CITY", "CountryName"})
    t->FieldDefs().Add(f, ftString, 60);
  t->CreateTable();
  for (int i = 1; i <= n; ++i)
    t->AppendRecord({Variant("Naam " + std::to_string(i)), Variant(withTav ? "Afd. inkoop" : ""), Variant("Dorpsstraat"),
                     Variant(std::to_string(i)), Variant(""), Variant("1234 AB"), Variant("Utrecht"),
                     Variant("Nederland")});
  return t;
}

const TFont &LabelFont() {
  static TFont f;
  f.SetName("Arial");
  f.SetSize(10);
  f.SetStyle(fsBold);
  return f;
}

const TPageItem *Find(const tl::report::TPreparedPage &p, const std::string &text) {
  for (auto &it : p.Items)
    if (it.Kind == tl::report::okText && it.Text == text) return &it;
  return nullptr;
}

double PxToMm(double px) { return px * 25.4 / 96; }

TEST(AddressLabels, SheetOfColumnsAndRowsWithMargins) {
  struct Case {
    int addresses, columns;
    double side, top, bottom, height;
  } cases[] = {{25, 3, 1.0, 1.0, 1.0, 3.7}, {10, 2, 0.5, 2.0, 0.5, 5.0}, {40, 3, 0.0, 1.2, 1.2, 3.8}};
  for (auto c : cases) {
    SCOPED_TRACE(c.addresses);
    TFormatEtiket f;
    f.HorizontalCount = c.columns;
    f.SideMargin = c.side;
    f.TopMargin = c.top;
    f.BottomMargin = c.bottom;
    f.LabelHeight = c.height;
    auto data = Addresses(c.addresses);
    std::unique_ptr<TQRLabels> r(new TQRLabels(nullptr));
    r->QRNAAM->DataSet = data.get();
    LayoutLabels(r.get(), f, LabelFont(), true);
    r->Prepare();

    const double header = PxToMm(std::lround(c.top * 1022.0 / 27));
    const double footer = PxToMm(std::lround(c.bottom * 1022.0 / 27));
    const int rowsPerSheet = static_cast<int>(std::floor((297 - header - footer) / (c.height * 10) + 1e-9));
    const int perSheet = rowsPerSheet * c.columns;
    const int pages = (c.addresses + perSheet - 1) / perSheet;
    ASSERT_EQ(r->Report().PageCount(), pages);
    const double columnWidth = (210 - c.side * 10) / c.columns;
    const double nameTop = PxToMm(std::lround(0.5 * 1022.0 / 27));
    for (int i = 0; i < c.addresses; ++i) {
      const int page = i / perSheet, onPage = i % perSheet;
      const int row = onPage / c.columns, col = onPage % c.columns;
      // Without attention text the name stands on the second line.
      const TPageItem *name = Find(r->Report().Pages()[page], "Naam " + std::to_string(i + 1));
      ASSERT_NE(name, nullptr) << i;
      EXPECT_NEAR(name->Left, c.side * 10 + col * columnWidth + 5, 0.01) << i;
      EXPECT_NEAR(name->Top, header + row * c.height * 10 + nameTop + PxToMm(13 + 2), 0.01) << i;
      EXPECT_TRUE(name->Font.Bold);
    }
  }
}

TEST(AddressLabels, NameAttentionAndCountryLines) {
  auto data = Addresses(1, true);
  std::unique_ptr<TQRLabels> r(new TQRLabels(nullptr));
  r->QRNAAM->DataSet = data.get();
  LayoutLabels(r.get(), TFormatEtiket(), LabelFont(), false);
  r->Prepare();
  auto lines = r->Report().Pages()[0].TextLines();
  std::vector<std::string> expected = {"Naam 1", "Afd. inkoop", "Dorpsstraat 1", "1234 AB Utrecht"};
  ASSERT_GE(lines.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Trim(lines[i]), expected[i]);
  // Without the country activity no label shows the country.
  EXPECT_EQ(Find(r->Report().Pages()[0], "Nederland"), nullptr);
  LayoutLabels(r.get(), TFormatEtiket(), LabelFont(), true);
  r->Prepare();
  EXPECT_NE(Find(r->Report().Pages()[0], "Nederland"), nullptr);
}

TEST(AddressLabels, EmployeesPrintTheirFullName) {
  struct Case {
    const char *initials, *prefix, *partner, *last, *expected;
  } cases[] = {{"J.", "van", "", "Dijk", "J. van Dijk"},
               {"J.", "van", "Jansen", "Dijk", "J. Jansen - van Dijk"},
               {"", "", "", "Dijk", "Dijk"},
               {"A.B.", "", "", "Smit", "A.B. Smit"}};
  for (auto c : cases) {
    TkbmMemTable t(nullptr);
    for (const char *f : {"PE_INITIALEN", "PE_VOORVOEGSELS", "PE_NAAM_MAN", "CN_LASTNAME", "AW_TAV"})
      t.FieldDefs().Add(f, ftString, 40);
    t.CreateTable();
    t.AppendRecord({Variant(c.initials), Variant(c.prefix), Variant(c.partner), Variant(c.last), Variant("Afd. X")});
    TQRLabels r(nullptr);
    r.QRNAAM->DataSet = &t;
    EXPECT_EQ(r.ContactName(), c.expected);
    std::string value = c.last;
    r.QRNAAMPrint(r.QRNAAM, value);
    // An employee list prints the name on the attention line and never the attention text.
    EXPECT_EQ(value, "");
    EXPECT_EQ(r.qrlblTav->Caption, c.expected);
  }
}

TEST(AddressLabelDialog, KeepsTheValuesBetweenRuns) {
  tl::test::ScriptedDialogs dialogs;
  {
    tl::test::FormPtr<TFrm_EtiketFormaat> d(TCustomForm::Create<TFrm_EtiketFormaat>(nullptr));
    const TFormatEtiket &f = *d->FormatRecord;
    EXPECT_EQ(f.HorizontalCount, 3);
    EXPECT_DOUBLE_EQ(f.LabelHeight, 3.7);
    EXPECT_EQ(d->pnlHeader->HTMLText().find("Etiketten afdrukken") != std::string::npos, true);
    d->Edt_aanthorizontaal->SetValue(2);
    d->Edt_hoogpitch->SetValue(4.2);
    d->Edt_zijmarge->SetValue(0.8);
    d->rbprintselectie->SetChecked(true);
    d->rdbSorteerNaam->SetChecked(true);
    dialogs.OnModal([](TCustomForm *f) { tl::test::Click(static_cast<TFrm_EtiketFormaat *>(f)->btnOk); });
    ASSERT_EQ(d->ShowModal(), mrOk);
    d->ApplyEdits();
    EXPECT_EQ(f.HorizontalCount, 2);
    EXPECT_DOUBLE_EQ(f.LabelHeight, 4.2);
    EXPECT_DOUBLE_EQ(f.SideMargin, 0.8);
    EXPECT_EQ(f.PaperSize, "A4");
  }
  tl::test::FormPtr<TFrm_EtiketFormaat> again(TCustomForm::Create<TFrm_EtiketFormaat>(nullptr));
  EXPECT_EQ(again->FormatRecord->HorizontalCount, 2);
  EXPECT_DOUBLE_EQ(again->FormatRecord->LabelHeight, 4.2);
  EXPECT_TRUE(again->rbprintselectie->Checked());
  // The sort order is not kept.
  EXPECT_TRUE(again->rdbSorteerNummer->Checked());
}

TEST(AddressLabelDialog, TheFontButtonChoosesTheLabelFont) {
  tl::test::ScriptedDialogs dialogs;
  tl::test::FormPtr<TFrm_EtiketFormaat> d(TCustomForm::Create<TFrm_EtiketFormaat>(nullptr));
  d->LabelFont->SetName("Arial");
  d->LabelFont->SetSize(10);
  TFont chosen;
  chosen.SetName("Courier New");
  chosen.SetSize(12);
  dialogs.AnswerFont(chosen);
  tl::test::Click(d->btnFont);
  EXPECT_EQ(d->LabelFont->Name(), "Courier New");
  EXPECT_EQ(d->LabelFont->Size(), 12);
}

} // namespace
