// The designer as a user drives it: placing from the palette, selecting, moving and sizing on the
// grid, deleting and undoing, the inspectors, and the surface written and read as a stream.

#include <gtest/gtest.h>

#include "platform/db/kbmMemTable.h"
#include "platform/designer/CompPalette.h"
#include "platform/designer/Designer.h"
#include "platform/designer/DesignerTestKit.h"
#include "platform/designer/Inspectors.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

using namespace tl::test;

namespace {

// A design surface as the free forms use one: a plain form with the designer on it.
class TTestSurface : public TForm {
  TL_CLASS(TTestSurface, TForm)
public:
  explicit TTestSurface(TComponent *AOwner) : TForm(AOwner) {}
  TDreamDesigner *Designer = nullptr;

protected:
  void CreateComponents() override {
    SetName("frmFormDesign");
    SetClientWidth(480);
    SetClientHeight(320);
    Designer = new TDreamDesigner(this);
    Designer->SetName("DreamDesigner");
  }
};

} // namespace

TL_IMPLEMENT_FORM(TTestSurface, TForm)

namespace {

class Designing : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterComponentPage("Data", {TEdit::StaticClass(), TCheckBox::StaticClass(), TComboBox::StaticClass()});
    RegisterComponentPage("Ontwerp", {TLabel::StaticClass(), TPanel::StaticClass()});
    host = TForm::Create<TForm>(nullptr);
    host->SetClientWidth(700);
    host->SetClientHeight(400);
    palette = new TDCCompPalette(host);
    palette->SetParent(host);
    palette->SetAlign(alLeft);
    palette->SetPageNames({"Data", "Ontwerp"});
    palette->Rebuild();
    surface = TForm::Create<TTestSurface>(host);
    auto *dock = new TDCFormParent(host);
    auto *pnl = new TPanel(host);
    pnl->SetParent(host);
    pnl->SetAlign(alClient);
    dock->SetParentControl(pnl);
    dock->SetForm(surface);
    d = surface->Designer;
    d->SetPalette(palette);
    d->OnAfterInsert = [this](TObject *, TComponent *c) { inserted.push_back(c->Name()); };
    d->OnDeleteComponent = [this](TObject *, TComponent *c) { deleted.push_back(c->Name()); };
    d->OnRestoreComponent = [this](TObject *, TComponent *c) { restored.push_back(c->Name()); };
    d->OnSelectionChanged = [this](TObject *) { ++selectionChanges; };
    host->Show();
    d->SetActive(true);
    Realize(host);
  }
  void TearDown() override {
    // The surface stands in the host's panel and goes with it. A window is hidden before it
    // is freed, as a closed one is.
    host->Hide();
    host->Free();
  }
  // Arms the palette's button of the class and draws the new control with the mouse.
  TControl *Place(const char *className, int x, int y) {
    Click(palette->ButtonOf(className));
    EXPECT_EQ(palette->SelectedClass()->ClassName(), className);
    DesignClick(d, x, y);
    EXPECT_EQ(palette->SelectedClass(), nullptr) << "the palette is disarmed after a placement";
    return d->SelectionCount() == 1 ? d->Selection(0) : nullptr;
  }

  TForm *host = nullptr;
  TDCCompPalette *palette = nullptr;
  TTestSurface *surface = nullptr;
  TDreamDesigner *d = nullptr;
  std::vector<std::string> inserted, deleted, restored;
  int selectionChanges = 0;
};

TEST_F(Designing, APlacedControlLandsOnTheGridNamedAfterItsClass) {
  TControl *edit = Place("TEdit", 13, 10);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Name(), "Edit1");
  EXPECT_EQ(edit->Owner(), surface);
  EXPECT_EQ(edit->Parent(), surface);
  EXPECT_EQ(edit->Left(), 16);
  EXPECT_EQ(edit->Top(), 8);
  EXPECT_EQ(edit->Width(), 121);
  EXPECT_EQ(edit->Text(), "Edit1");
  TControl *second = Place("TEdit", 100, 100);
  EXPECT_EQ(second->Name(), "Edit2");
  EXPECT_EQ(inserted, (std::vector<std::string>{"Edit1", "Edit2"}));
  // A control drawn with the mouse takes the drawn size, on the grid.
  Click(palette->ButtonOf("TPanel"));
  DesignDrag(d, 201, 160, 330, 245);
  ASSERT_EQ(d->SelectionCount(), 1);
  TControl *panel = d->Selection(0);
  EXPECT_EQ(panel->BoundsRect(), Rect(200, 160, 328, 248));
  // Placed on the panel, a control stands in it.
  TControl *check = Place("TCheckBox", 220, 180);
  EXPECT_EQ(check->Parent(), panel);
  EXPECT_EQ(d->ControlAt(225, 185), check);
}

TEST_F(Designing, MovingAndSizingSnapAndTheSelectionMovesTogether) {
  TControl *a = Place("TEdit", 16, 8);
  TControl *b = Place("TEdit", 16, 48);
  // Click selects one; a shifted click adds another.
  DesignClick(d, 20, 12);
  EXPECT_EQ(d->SelectionList(), (std::vector<TControl *>{a}));
  DesignClick(d, 20, 52, ssShift);
  EXPECT_EQ(d->SelectionCount(), 2);
  // Dragging one moves both; the leader lands on the grid, the other keeps its distance.
  DesignDrag(d, 20, 12, 20 + 19, 12 + 5);
  EXPECT_EQ(a->Left(), 32);
  EXPECT_EQ(a->Top(), 16);
  EXPECT_EQ(b->Left(), 32);
  EXPECT_EQ(b->Top(), 56);
  // With one selected, the bottom-right grab handle sizes it, on the grid.
  DesignClick(d, 40, 20);
  ASSERT_EQ(d->SelectionList(), (std::vector<TControl *>{a}));
  const TRect r = d->SurfaceRect(a);
  EXPECT_EQ(d->HandleAt(r.Right, r.Bottom), 4);
  DesignDrag(d, r.Right, r.Bottom, r.Right + 10, r.Bottom + 3);
  EXPECT_EQ(a->BoundsRect(), Rect(32, 16, 160, 40));
  // The left handle moves only the left edge.
  DesignDrag(d, r.Left, (r.Top + 24 / 2), r.Left - 9, r.Top + 50);
  EXPECT_EQ(a->BoundsRect(), Rect(24, 16, 160, 40));
  // A band drawn over empty ground selects what it touches.
  DesignClick(d, 400, 300);
  EXPECT_EQ(d->SelectionCount(), 0);
  DesignDrag(d, 5, 5, 60, 70);
  EXPECT_EQ(d->SelectionCount(), 2);
}

TEST_F(Designing, UndoTakesBackEveryStepAndAnnouncesWhatComesAndGoes) {
  TControl *a = Place("TEdit", 16, 8);
  DesignDrag(d, 20, 12, 60, 52);
  EXPECT_EQ(a->Left(), 56);
  DesignKey(d, VK_DELETE);
  EXPECT_EQ(surface->FindComponent("Edit1"), nullptr);
  EXPECT_EQ(deleted, (std::vector<std::string>{"Edit1"}));
  DesignKey(d, 'Z', ssCtrl);
  auto *back = dynamic_cast<TEdit *>(surface->FindComponent("Edit1"));
  ASSERT_NE(back, nullptr) << "the delete is undone";
  EXPECT_EQ(back->Left(), 56);
  EXPECT_EQ(restored, (std::vector<std::string>{"Edit1"}));
  d->Undo();
  back = dynamic_cast<TEdit *>(surface->FindComponent("Edit1"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Left(), 16) << "the move is undone";
  d->Undo();
  EXPECT_EQ(surface->FindComponent("Edit1"), nullptr) << "the placement is undone";
  EXPECT_EQ(deleted.back(), "Edit1");
  EXPECT_FALSE(d->CanUndo());
}

TEST_F(Designing, TheSurfaceIsWrittenAsTextAndReadsBackToTheSameControls) {
  TControl *edit = Place("TEdit", 16, 8);
  edit->SetText("");
  auto *combo = static_cast<TComboBox *>(Place("TComboBox", 16, 48));
  combo->Items()->Add("rood");
  combo->Items()->Add("groen");
  Click(palette->ButtonOf("TPanel"));
  DesignDrag(d, 200, 160, 328, 248);
  Place("TCheckBox", 216, 176);
  const std::string text = d->SurfaceText();
  EXPECT_EQ(text.rfind("object frmFormDesign: TTestSurface", 0), 0u) << text;
  EXPECT_EQ(text.find("DreamDesigner"), std::string::npos) << "the designer is not written";
  EXPECT_NE(text.find("object Panel1: TPanel"), std::string::npos);
  EXPECT_NE(text.find("    object CheckBox1: TCheckBox"), std::string::npos) << "nested in the panel";

  auto *other = TForm::Create<TTestSurface>(nullptr);
  other->Designer->ReadFromText(text);
  EXPECT_EQ(other->Designer->SurfaceText(), text);
  auto *readCombo = other->Find<TComboBox>("ComboBox1");
  ASSERT_NE(readCombo, nullptr);
  EXPECT_EQ(readCombo->Items()->Count(), 2);
  EXPECT_EQ(readCombo->BoundsRect(), combo->BoundsRect());
  EXPECT_EQ(other->Find<TCheckBox>("CheckBox1")->Parent(), other->Find<TPanel>("Panel1"));
  // The binary form reads the same.
  other->Designer->ReadFromText(tl::stream::WriteObjectBinary(tl::stream::ParseObjectText(text)));
  EXPECT_EQ(other->Designer->SurfaceText(), text);
  other->Free();
}

TEST_F(Designing, AHandWrittenStreamReadsAndADamagedOneIsRefusedWithItsError) {
  Place("TEdit", 16, 8);
  const std::string before = d->SurfaceText();
  d->ReadFromText("object frmFormDesign: TTestSurface\n"
                  "  object edtStraat: TEdit\n"
                  "    Left = 10\n"
                  "    Top = 20\n"
                  "    Width = 150\n"
                  "    Height = 21\n"
                  "    Text = 'Dorpsstraat'\n"
                  "  end\n"
                  "end\n");
  auto *e = surface->Find<TEdit>("edtStraat");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Text(), "Dorpsstraat");
  EXPECT_EQ(e->BoundsRect(), Rect(10, 20, 160, 41));
  EXPECT_EQ(surface->FindComponent("Edit1"), nullptr) << "what stood there is replaced";
  const std::string good = d->SurfaceText();

  struct Case {
    const char *Text;
    const char *Message;
  } cases[] = {
      {"object frmFormDesign: TTestSurface\n  object edtX: TEdit\n    Left = \n  end\nend\n", "frmFormDesign("},
      {"object frmFormDesign: TTestSurface\n  object edtX: TEdit\n    Left = 10\n", ""},
      {"object frmFormDesign: TTestSurface\n  object x: TNoSuchControl\n  end\nend\n", "TNoSuchControl"},
      {"object frmFormDesign: TTestSurface\n  object edtX: TEdit\n    Colour = 3\n  end\nend\n", "Colour"},
      {"TPF0\x05junk", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    try {
      d->ReadFromText(c.Text);
      ADD_FAILURE() << "the stream was accepted";
    } catch (const Exception &ex) {
      EXPECT_NE(std::string(ex.Message()).find(c.Message), std::string::npos) << ex.Message();
    }
    EXPECT_EQ(d->SurfaceText(), good) << "a refused stream changes nothing";
  }
  (void)before;
}

TEST_F(Designing, TheInspectorShowsTheChosenPropertiesInGroupsAndEditsThemUndoably) {
  auto *inspector = new TObjectInspector(host);
  inspector->SetParent(host);
  inspector->SetAlign(alRight);
  inspector->SetDesigner(d);
  inspector->PropertiesToShow()->SetCommaText("Left,Width,Color,Text,Items,Font");
  inspector->AliasList()->SetText("[Opmaak]\nColor = Kleur\nText\n\n[Positie]\nLeft = Links\nWidth = Breedte\n\n"
                                  "[Lijst]\nItems\n\n[Lettertype]\nFont = Lettertype\n");
  TControl *edit = Place("TEdit", 16, 8);
  inspector->SetSelection({edit});
  std::vector<std::string> captions;
  for (const auto &r : inspector->Rows()) captions.push_back(r.Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Opmaak", "Kleur", "Text", "Positie", "Links", "Breedte",
                                                "Lettertype", "Lettertype", "Name", "Size", "Color"}))
      << "an edit has no items; the font is edited by its parts";
  EXPECT_EQ(inspector->Rows()[inspector->FindRow("Breedte")].Value, "121");
  inspector->EditValue("Breedte", "200");
  EXPECT_EQ(edit->Width(), 200);
  inspector->EditValue("Kleur", "clYellow");
  EXPECT_EQ(edit->Color(), clYellow);
  EXPECT_THROW(inspector->EditValue("Links", "links"), EConvertError);
  EXPECT_EQ(edit->Left(), 16);
  d->Undo();
  d->Undo();
  auto *again = surface->Find<TEdit>("Edit1");
  EXPECT_EQ(again->Width(), 121) << "an inspector edit is a step of the undo";
  // A list is edited as its lines separated by semicolons.
  auto *combo = static_cast<TComboBox *>(Place("TComboBox", 16, 48));
  inspector->SetSelection({combo});
  inspector->EditValue("Items", "ja;nee;misschien");
  EXPECT_EQ(combo->Items()->Count(), 3);
  EXPECT_EQ(combo->Items()->Get(2), "misschien");
}

TEST_F(Designing, TheFieldInspectorWritesThePickedNameAndItsHandlerMayReplaceIt) {
  auto &table = *new TkbmMemTable(host);
  table.FieldDefs().Add("Naam", ftString, 100);
  table.CreateTable();
  auto &source = *new TDataSource(host);
  source.SetDataSet(&table);
  auto *fields = new TDataSetInspector(host);
  fields->SetParent(host);
  fields->SetAlign(alBottom);
  fields->SetDataSource(&source);
  fields->SetFieldName("Naam");
  fields->SetTitle("Veldnaam");
  fields->PickList()->SetText("\nStraat\nMemo");
  fields->UpdateItem();
  Realize(host);
  EXPECT_EQ(fields->TitleLabel()->Caption(), "Veldnaam");
  std::vector<std::string> announced;
  fields->OnChangedPropValue = [&](TObject *, std::string &value) {
    announced.push_back(value);
    if (value == "Memo") value = "";
  };
  ChooseItem(fields->Editor(), 1);
  EXPECT_EQ(table.FieldByName("Naam")->AsString(), "Straat");
  ChooseItem(fields->Editor(), 2);
  EXPECT_EQ(announced, (std::vector<std::string>{"Straat", "Memo"}));
  EXPECT_EQ(table.FieldByName("Naam")->AsString(), "") << "the handler refused the choice";
  EXPECT_EQ(fields->Editor()->Text(), "");
}

TEST_F(Designing, OutOfDesignModeTheControlsTakeInputThemselves) {
  auto *edit = static_cast<TEdit *>(Place("TEdit", 16, 8));
  edit->SetText("");
  d->SetActive(false);
  EXPECT_EQ(d->SelectionCount(), 0);
  TypeText(edit, "abc");
  EXPECT_EQ(edit->Text(), "abc");
  EXPECT_THROW(DesignClick(d, 20, 12), Exception) << "no design input without design mode";
}

} // namespace
