#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWidget>

#include "ReportFixture.h"
#include "platform/report/ReportDesigner.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/TreeView.h"
#include "platform/win/VirtualKeys.h"

using namespace tl::report;

namespace {

// The mouse on the design surface, as a user moves it.
class SurfaceMouse {
public:
  explicit SurfaceMouse(TCustomForm *f) : Box(f->Find<TPaintBox>("pbDesign")) {
    tl::test::Realize(Box);
    W = tl::vcl::WidgetOf(Box);
  }
  void Press(TPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) { Send(QEvent::MouseButtonPress, p, m); }
  void MoveTo(TPoint p) { Send(QEvent::MouseMove, p, Qt::NoModifier); }
  void Release(TPoint p) { Send(QEvent::MouseButtonRelease, p, Qt::NoModifier); }
  void Click(TPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Press(p, m);
    Release(p);
  }
  void Drag(TPoint from, TPoint to) {
    Press(from);
    MoveTo({(from.X + to.X) / 2, (from.Y + to.Y) / 2});
    MoveTo(to);
    Release(to);
  }

private:
  void Send(QEvent::Type type, TPoint p, Qt::KeyboardModifiers m) {
    const QPointF lp(p.X, p.Y);
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, lp, lp, W->mapToGlobal(lp), button, buttons, m);
    QApplication::sendEvent(W, &e);
    tl::test::ProcessEvents();
  }
  TPaintBox *Box;
  QWidget *W = nullptr;
};

TPoint Center(const TRect &r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

int RowOf(TListBox *props, const std::string &name) {
  for (int i = 0; i < props->Items()->Count(); ++i)
    if (props->Items()->Strings(i).rfind(name + " = ", 0) == 0) return i;
  return -1;
}

class ReportDesignerWindow : public ::testing::Test {
protected:
  void SetUp() override {
    tl::test::FillSales(Sales, {{"Noord", "Bakker", 10.5}, {"Zuid", "Smit", 4.25}});
    Report.DataSets["Sales"] = &Sales;
  }
  void Click(TCustomForm *f, const char *name) { tl::test::Click(f->Find<TButton>(name)); }
  // Types a value for the property into the inspector and confirms it with Enter.
  void EditProperty(TCustomForm *f, const std::string &name, const std::string &value) {
    auto *props = f->Find<TListBox>("lstProps");
    const int row = RowOf(props, name);
    ASSERT_GE(row, 0) << name;
    tl::test::ChooseRow(props, row);
    auto *edt = f->Find<TEdit>("edtValue");
    edt->SetText("");
    tl::test::TypeText(edt, value);
    tl::test::PressKey(edt, VK_RETURN);
  }

  TkbmMemTable Sales;
  TReport Report;
  tl::test::ScriptedDialogs Dialogs;
};

} // namespace

// A user adds a band, places a text and a data field from the palette, drags a grab handle,
// edits a property in the inspector and takes the edit back with Ctrl+Z.
TEST_F(ReportDesignerWindow, UserDesignsWithMouseInspectorAndKeys) {
  TReportDesignerOptions options;
  options.OnSave = [](bool) { return true; };
  Dialogs.OnModal([&](TCustomForm *f) {
    TReportDesigner &d = ReportDesignerOf(f);
    SurfaceMouse mouse(f);
    tl::test::ChooseItem(f->Find<TComboBox>("cbxBandKind"), 4); // master data
    Click(f, "btnAddBand");
    ASSERT_NE(Report.FindBand("MasterData1"), nullptr);
    EditProperty(f, "DataSet", "Sales");
    EXPECT_EQ(Report.FindBand("MasterData1")->DataSet, &Sales);
    EditProperty(f, "Height", "12");

    // The text tool, then a click 20 mm from the band's left and 2 mm down.
    const TRect band = DesignedBandRect(f, "MasterData1");
    Click(f, "btnToolText");
    mouse.Click({band.Left + 76, band.Top + 8});
    TReportObject *text = d.FindObject("Memo1");
    ASSERT_NE(text, nullptr);
    EXPECT_DOUBLE_EQ(text->Left, 20);
    EXPECT_DOUBLE_EQ(text->Top, 2);

    // A data field chosen in the data tree.
    auto *tv = f->Find<TTreeView>("tvData");
    ASSERT_EQ(tv->Items()->Count(), 4); // Sales with its three fields
    tv->SetSelected(tv->Items()->GetFirstNode()->Item(1));
    Click(f, "btnToolDataField");
    mouse.Click({band.Left + 200, band.Top + 4});
    ASSERT_NE(d.FindObject("Memo2"), nullptr);
    EXPECT_EQ(d.FindObject("Memo2")->Text, "[Sales.NAME]");

    // The right-hand handle of the selected field dragged 10 mm wider lands on the grid.
    const double before = d.FindObject("Memo2")->Width;
    const TRect r = DesignedObjectRect(f, "Memo2");
    mouse.Drag({r.Right, (r.Top + r.Bottom) / 2}, {r.Right + 38, (r.Top + r.Bottom) / 2});
    EXPECT_DOUBLE_EQ(d.FindObject("Memo2")->Width, before + 10);
    EXPECT_DOUBLE_EQ(d.FindObject("Memo2")->Left, d.Snap(d.FindObject("Memo2")->Left));

    // Dragging the body moves it; a click on the text selects it again.
    const double left = d.FindObject("Memo2")->Left;
    const TPoint from = Center(DesignedObjectRect(f, "Memo2"));
    mouse.Drag(from, {from.X + 19, from.Y});
    EXPECT_DOUBLE_EQ(d.FindObject("Memo2")->Left, left + 5);
    mouse.Click(Center(DesignedObjectRect(f, "Memo1")));
    EXPECT_EQ(d.Selection(), std::vector<std::string>{"Memo1"});
    // Shift adds the field; the two line up on the text's top.
    EXPECT_FALSE(f->Find<TButton>("btnAlignTop")->Enabled());
    mouse.Click(Center(DesignedObjectRect(f, "Memo2")), Qt::ShiftModifier);
    EXPECT_EQ(d.Selection(), (std::vector<std::string>{"Memo1", "Memo2"}));
    EXPECT_DOUBLE_EQ(d.FindObject("Memo2")->Top, 1);
    Click(f, "btnAlignTop");
    EXPECT_DOUBLE_EQ(d.FindObject("Memo2")->Top, 2);
    mouse.Click(Center(DesignedObjectRect(f, "Memo1")));
    EXPECT_EQ(d.Selection(), std::vector<std::string>{"Memo1"});

    EditProperty(f, "Text", "Klant");
    EXPECT_EQ(d.FindObject("Memo1")->Text, "Klant");
    // A value that does not fit is refused with the reason and changes nothing.
    Dialogs.AnswerMessage(mrOk);
    EditProperty(f, "Left", "links");
    EXPECT_EQ(Dialogs.Last().Text, "'links' is geen geldig getal");
    EXPECT_DOUBLE_EQ(d.FindObject("Memo1")->Left, 20);

    // Back on the design surface, Ctrl+Z takes the text back.
    mouse.Click(Center(DesignedObjectRect(f, "Memo1")));
    tl::test::PressKey(f, 'Z', ssCtrl);
    EXPECT_EQ(d.FindObject("Memo1")->Text, "Text");
    tl::test::PressKey(f, 'Y', ssCtrl);
    EXPECT_EQ(d.FindObject("Memo1")->Text, "Klant");
    tl::test::PressKey(f, VK_DELETE);
    EXPECT_EQ(d.FindObject("Memo1"), nullptr);
    Click(f, "btnUndo");
    EXPECT_NE(d.FindObject("Memo1"), nullptr);
    Click(f, "btnSave");
    Click(f, "btnClose");
  });
  DesignReportModal(Report, options);
  EXPECT_EQ(Dialogs.Pending(), 0);
  EXPECT_EQ(Report.FindBand("MasterData1")->Objects.size(), 2u);
}

// What is typed on the script page is what the save hands over; the function tree shows the
// program's functions by category.
TEST_F(ReportDesignerWindow, EditedScriptIsWhatIsSaved) {
  Report.Functions = {{"function FromDate: TDateTime", "Periode", ""}, {"function UserName: string", "", ""}};
  std::string saved;
  int saves = 0;
  TReportDesignerOptions options;
  options.OnSave = [&](bool saveAs) {
    ++saves;
    EXPECT_TRUE(saveAs);
    saved = Report.SaveToXml();
    return true;
  };
  Dialogs.OnModal([&](TCustomForm *f) {
    auto *tv = f->Find<TTreeView>("tvFunctions");
    ASSERT_EQ(tv->Items()->Count(), 4);
    TTreeNode *first = tv->Items()->GetFirstNode();
    EXPECT_EQ(first->Text(), "Periode");
    EXPECT_EQ(first->Item(0)->Text(), "function FromDate: TDateTime");
    EXPECT_EQ(first->GetNextSibling()->Text(), "Other");
    auto *memo = f->Find<TMemo>("memScript");
    f->Find<TPageControl>("pcDesigner")->SetActivePage(f->Find<TTabSheet>("tsCode"));
    tl::test::TypeText(memo, "begin\n  Bereken;\nend.");
    Click(f, "btnSaveAs");
    Click(f, "btnClose"); // saved: closes without asking
  });
  DesignReportModal(Report, options);
  EXPECT_EQ(saves, 1);
  TReport back;
  back.LoadFromXml(saved);
  EXPECT_EQ(back.Script, "begin\n  Bereken;\nend.");
  EXPECT_EQ(Dialogs.Count(tl::DialogRequest::Message), 0);
}

TEST_F(ReportDesignerWindow, PreviewRunsThroughTheHookUnlessRestricted) {
  Report.AddBand(bkMasterData, "Data", 6).DataSet = &Sales;
  Report.FindBand("Data")->AddText(0, 0, 40, 5, "[Sales.NAME]");
  int previews = 0;
  TReportDesignerOptions options;
  options.OnPreview = [&](TReport &r) {
    ++previews;
    EXPECT_EQ(&r, &Report);
    r.Prepare();
    EXPECT_EQ(r.Pages()[0].TextLines(), (std::vector<std::string>{"Bakker", "Smit"}));
  };
  Dialogs.OnModal([&](TCustomForm *f) { Click(f, "btnPreview"); });
  DesignReportModal(Report, options);
  EXPECT_EQ(previews, 1);

  options.AllowPreview = false;
  Dialogs.OnModal([&](TCustomForm *f) {
    EXPECT_FALSE(f->Find<TButton>("btnPreview")->Enabled());
    Click(f, "btnPreview");
  });
  DesignReportModal(Report, options);
  EXPECT_EQ(previews, 1);
}

// Closing with unsaved changes asks: Cancel keeps the window, No lets the changes go, Yes saves.
TEST_F(ReportDesignerWindow, UnsavedCloseAsks) {
  struct Case {
    int Answer;
    int ExpectedResult;
    int ExpectedSaves;
  } cases[] = {{mrCancel, mrNone, 0}, {mrNo, mrCancel, 0}, {mrYes, mrCancel, 1}};
  for (auto &c : cases) {
    TReport report;
    int saves = 0;
    TReportDesignerOptions options;
    options.OnSave = [&](bool) {
      ++saves;
      return true;
    };
    Dialogs.OnModal([&](TCustomForm *f) {
      tl::test::ChooseItem(f->Find<TComboBox>("cbxBandKind"), 0);
      Click(f, "btnAddBand");
      Dialogs.AnswerMessage(c.Answer);
      Click(f, "btnClose");
    });
    TCustomForm *form = NewReportDesignerForm(nullptr, &report, options);
    EXPECT_EQ(form->ShowModal(), c.ExpectedResult) << c.Answer;
    form->Free();
    EXPECT_EQ(Dialogs.Last().Text, "Save changes to the report?");
    EXPECT_EQ(saves, c.ExpectedSaves);
  }
  EXPECT_EQ(Dialogs.Pending(), 0);
}

// Without a save hook the definition goes to the XML file chosen in the save dialog; a new
// report takes the window's defaults.
TEST_F(ReportDesignerWindow, SavesToAChosenFileWithoutAHook) {
  TReport report;
  TReportDesignerOptions options;
  options.Defaults.PaperName = "Letter";
  options.Defaults.Landscape = true;
  options.Defaults.MarginTop = 25;
  const std::string file = tl::test::TempPath("ontwerp.xml");
  Dialogs.OnModal([&](TCustomForm *f) {
    Click(f, "btnAddBand");
    Dialogs.AnswerFile(file);
    Click(f, "btnSave");
  });
  DesignReportModal(report, options);
  TReport back;
  back.LoadFromFile(file);
  EXPECT_EQ(back.Page.PaperName, "Letter");
  EXPECT_TRUE(back.Page.Landscape);
  EXPECT_DOUBLE_EQ(back.Page.MarginTop, 25);
  EXPECT_NE(back.FindBand("MasterData1"), nullptr);
}

TEST_F(ReportDesignerWindow, ShowsTheTranslatedTexts) {
  SetPreviewTextHook([](const std::string &t) { return t == "Add band" ? std::string("Band toevoegen") : t; });
  Dialogs.OnModal([&](TCustomForm *f) {
    EXPECT_EQ(f->Find<TButton>("btnAddBand")->Caption(), "Band toevoegen");
  });
  DesignReportModal(Report, {});
  SetPreviewTextHook(nullptr);
  // Every text the window shows is among those the program translates.
  for (const char *t : {"Add band", "Save changes to the report?", "Master data", "Other"})
    EXPECT_NE(std::find(DesignerTexts().begin(), DesignerTexts().end(), t), DesignerTexts().end()) << t;
}

// Each palette item, chosen and then clicked on a band, puts its object there; a click beside
// the bands or a data field without a chosen field only explains.
TEST_F(ReportDesignerWindow, PaletteItemsLandOnTheClickedBand) {
  QImage img(20, 10, QImage::Format_RGB32);
  img.fill(Qt::blue);
  const std::string png = tl::test::TempPath("stempel.png");
  ASSERT_TRUE(img.save(QString::fromStdString(png)));
  struct Case {
    const char *Tool;
    std::function<void()> Answer;
    TObjectKind Kind;
    std::string Text;
  } cases[] = {
      {"btnToolShape", nullptr, okShape, ""},
      {"btnToolLine", nullptr, okLine, ""},
      {"btnToolCheckBox", nullptr, okCheckBox, ""},
      {"btnToolRichText", nullptr, okRichText, "Rich text"},
      {"btnToolExpression", [&] { Dialogs.AnswerInput(true, "SUM(Sales.AMOUNT)"); }, okText, "[SUM(Sales.AMOUNT)]"},
      {"btnToolPicture", [&] { Dialogs.AnswerFile(png); }, okPicture, ""},
  };
  Dialogs.OnModal([&](TCustomForm *f) {
    TReportDesigner &d = ReportDesignerOf(f);
    SurfaceMouse mouse(f);
    Click(f, "btnAddBand");
    d.SetProperty("Height", "30");
    const TRect band = DesignedBandRect(f, "MasterData1");
    for (auto &c : cases) {
      Click(f, c.Tool);
      if (c.Answer) c.Answer();
      mouse.Click({band.Left + 40, band.Top + 20});
      ASSERT_EQ(d.Selection().size(), 1u) << c.Tool;
      const TReportObject *o = d.FindObject(d.Selection()[0]);
      ASSERT_NE(o, nullptr);
      EXPECT_EQ(o->Kind, c.Kind) << c.Tool;
      EXPECT_EQ(o->Text, c.Text) << c.Tool;
      EXPECT_EQ(d.BandOf(o->Name), "MasterData1");
      EXPECT_DOUBLE_EQ(o->Left, 11) << c.Tool; // 40 pixels, on the millimetre grid
      EXPECT_DOUBLE_EQ(o->Top, 5) << c.Tool;
    }
    EXPECT_TRUE(d.FindObject("Picture1")->Picture);
    const size_t placed = d.Report().FindBand("MasterData1")->Objects.size();
    Dialogs.AnswerMessage(mrOk);
    Click(f, "btnToolText");
    mouse.Click({band.Left + 40, band.Bottom + 200});
    EXPECT_EQ(Dialogs.Last().Text, "Click on a band to place the object");
    Dialogs.AnswerMessage(mrOk);
    Click(f, "btnToolDataField");
    mouse.Click({band.Left + 40, band.Top + 20});
    EXPECT_EQ(Dialogs.Last().Text, "Choose a field in the data tree first");
    EXPECT_EQ(d.Report().FindBand("MasterData1")->Objects.size(), placed);
    d.SetModified(false);
  });
  DesignReportModal(Report, {});
  EXPECT_EQ(Dialogs.Pending(), 0);
}

// Bands are sized by dragging their lower edge and put in order with the band buttons.
TEST_F(ReportDesignerWindow, BandsAreSizedAndOrderedByHand) {
  Dialogs.OnModal([&](TCustomForm *f) {
    TReportDesigner &d = ReportDesignerOf(f);
    SurfaceMouse mouse(f);
    Click(f, "btnAddBand"); // master data
    tl::test::ChooseItem(f->Find<TComboBox>("cbxBandKind"), 1); // page header
    Click(f, "btnAddBand");
    EXPECT_EQ(d.BandIndex("PageHeader1"), 1);
    Click(f, "btnBandUp");
    EXPECT_EQ(d.BandIndex("PageHeader1"), 0);
    const double height = d.Band("MasterData1").Height;
    const TRect band = DesignedBandRect(f, "MasterData1");
    mouse.Drag({band.Left + 100, band.Bottom}, {band.Left + 100, band.Bottom + 19});
    EXPECT_DOUBLE_EQ(d.Band("MasterData1").Height, height + 5);
    EXPECT_EQ(d.SelectedBand(), "MasterData1");
    Click(f, "btnBandUp");
    EXPECT_EQ(d.BandIndex("MasterData1"), 0);
    Click(f, "btnUndo");
    Click(f, "btnUndo");
    EXPECT_DOUBLE_EQ(d.Band("MasterData1").Height, height);
    EXPECT_EQ(d.BandIndex("MasterData1"), 1);
    d.SetModified(false);
  });
  DesignReportModal(Report, {});
}

// What the caller forbids is offered by no button or key: placing objects (palette, paste) and
// changing the page's options in the inspector; the rest of the window works as before.
TEST_F(ReportDesignerWindow, RestrictionsDisableWhatTheyForbid) {
  struct Case {
    const char *Name;
    bool InsertObject, PageOptions;
  } cases[] = {
      {"nothing forbidden", true, true},
      {"no objects placed", false, true},
      {"page options kept", true, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TReport report;
    TReportDesignerOptions options;
    options.AllowInsertObject = c.InsertObject;
    options.AllowPageOptions = c.PageOptions;
    Dialogs.OnModal([&](TCustomForm *f) {
      TReportDesigner &d = ReportDesignerOf(f);
      // The page is what the inspector shows first.
      EXPECT_EQ(f->Find<TEdit>("edtValue")->Enabled(), c.PageOptions);
      EditProperty(f, "MarginLeft", "25");
      EXPECT_DOUBLE_EQ(d.Report().Page.MarginLeft, c.PageOptions ? 25 : 10);

      Click(f, "btnAddBand");
      EXPECT_TRUE(f->Find<TEdit>("edtValue")->Enabled()) << "a band's properties stay editable";
      for (const char *tool : {"btnToolText", "btnToolDataField", "btnToolLine", "btnToolPicture"})
        EXPECT_EQ(f->Find<TButton>(tool)->Enabled(), c.InsertObject) << tool;
      EXPECT_TRUE(f->Find<TButton>("btnToolSelect")->Enabled());

      // Objects there are can be copied, but only pasted when objects may be placed.
      d.InsertObject(okText, "MasterData1", 5, 5, 0, 0, "Tekst");
      Click(f, "btnCopy");
      EXPECT_EQ(f->Find<TButton>("btnPaste")->Enabled(), c.InsertObject);
      f->Find<TScrollBox>("sbDesign")->SetFocus();
      tl::test::PressKey(f, 'V', ssCtrl);
      EXPECT_EQ(d.Report().FindBand("MasterData1")->Objects.size(), c.InsertObject ? 2u : 1u);

      // A click with the text tool on the band places a text only when allowed.
      SurfaceMouse mouse(f);
      const TRect band = DesignedBandRect(f, "MasterData1");
      Click(f, "btnToolText");
      mouse.Click({band.Right - 20, band.Bottom - 4});
      EXPECT_EQ(d.Report().FindBand("MasterData1")->Objects.size(), c.InsertObject ? 3u : 1u);
      d.SetModified(false);
    });
    DesignReportModal(report, options);
    EXPECT_EQ(Dialogs.Pending(), 0);
  }
}
