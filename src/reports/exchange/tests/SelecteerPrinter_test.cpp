#include <gtest/gtest.h>

#include "platform/print/Printers.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "reports/exchange/Frm_SelecteerPrinter.h"

TEST(SelecteerPrinter, TheChosenPrinterIsTheProgramsPrinterAfterOkOnly) {
  auto previous = SetPrinter(std::make_unique<TPrinter>());
  TPrinter *printer = Printer();
  std::vector<std::string> names;
  for (int i = 0; i < printer->Printers()->Count(); ++i) names.push_back(printer->Printers()->Strings(i));
  const int count = printer->Printers()->Count();
  const int current = printer->PrinterIndex();
  tl::test::ScriptedDialogs dialogs;
  struct TCase {
    int Choose;
    bool Ok;
    int Expected;
  } cases[] = {{count - 1, false, current}, {count - 1, true, count - 1}, {0, true, 0}};
  for (auto &c : cases) {
    const int before = printer->PrinterIndex();
    dialogs.OnModal([&](TCustomForm *f) {
      auto *d = dynamic_cast<TfrmSelecteerPrinter *>(f);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->Caption(), "Selecteer de standaard printer voor Tamberlode");
      ASSERT_EQ(d->rgPrinters->Items()->Count(), count);
      for (int i = 0; i < count; ++i) EXPECT_EQ(d->rgPrinters->Items()->Strings(i), names[i]);
      EXPECT_EQ(d->rgPrinters->ItemIndex(), before);
      EXPECT_EQ(d->rgPrinters->Height(), 17 * count + 20);
      EXPECT_EQ(d->ClientHeight(), d->pnlHeader->Height() + d->pnlButtons->Height() + 25 * count + 45);
      StandaardPrinterInstellen(); // a second dialog is not opened while this one is
      tl::test::Click(d->rgPrinters->Buttons(c.Choose));
      tl::test::Click(c.Ok ? d->btnOk : d->btnCancel);
    });
    StandaardPrinterInstellen();
    EXPECT_EQ(printer->PrinterIndex(), c.Expected);
  }
  EXPECT_EQ(dialogs.Count(tl::DialogRequest::Modal), 3);
  EXPECT_EQ(printer->PrinterName(), names[0]);
  SetPrinter(std::move(previous));
}
