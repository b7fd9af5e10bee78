#include <gtest/gtest.h>

#include <algorithm>

#include "platform/rtl/ComponentStream.h"
#include "platform/rtl/Streams.h"

using namespace tl::stream;

namespace {

enum TStrmAlign { saNone, saTop, saClient };
enum TStrmOption { soEditing, soTabs, soSorting };

class TStrmFont : public TPersistent {
  TL_CLASS(TStrmFont, TPersistent)
public:
  std::string Name = "Arial";
  int Size = 8;
};

class TStrmColumn : public TCollectionItem {
  TL_CLASS(TStrmColumn, TCollectionItem)
public:
  std::string Caption;
  int Width = 64;
};

class TStrmPanel : public TComponent {
  TL_CLASS(TStrmPanel, TComponent)
public:
  explicit TStrmPanel(TComponent *owner) : TComponent(owner) {}
  ~TStrmPanel() override {
    if (FParentPanel) FParentPanel->RemoveChild(this);
    for (TStrmPanel *c : FChildren) c->FParentPanel = nullptr;
  }
  int Width = 0;
  bool Visible = true;
  double Ratio = 0;
  TStrmAlign Align = saNone;
  unsigned Options = 0;
  std::string Caption;
  TStrmFont Font;
  TStringList Lines;
  TCollection Columns{TStrmColumn::StaticClass()};
  TStrmPanel *Buddy = nullptr;
  TNotifyEvent OnClick;
  std::function<void(TObject *, int &)> OnMeasure;
  int Color = 0;
  int LoadedCount = 0;

  TStrmPanel *ParentPanel() const { return FParentPanel; }
  void SetParentPanel(TStrmPanel *p) {
    if (FParentPanel) FParentPanel->RemoveChild(this);
    FParentPanel = p;
    if (p) p->FChildren.push_back(this);
  }
  void Loaded() override {
    TComponent::Loaded();
    ++LoadedCount;
  }

private:
  void RemoveChild(TStrmPanel *c) { FChildren.erase(std::remove(FChildren.begin(), FChildren.end(), c), FChildren.end()); }
  TStrmPanel *FParentPanel = nullptr;
  std::vector<TStrmPanel *> FChildren;
};

class TStrmRoot : public TComponent {
  TL_CLASS(TStrmRoot, TComponent)
public:
  explicit TStrmRoot(TComponent *owner = nullptr) : TComponent(owner) {}
  std::string Caption;
  TNotifyEvent OnCreate;
  std::vector<std::string> Calls;
  void FormCreate(TObject *) { Calls.push_back("FormCreate"); }
  virtual void PanelClick(TObject *Sender) { Calls.push_back("PanelClick:" + static_cast<TComponent *>(Sender)->Name()); }
  void PanelMeasure(TObject *, int &size) { size = 42; }
};

class TStrmDerivedRoot : public TStrmRoot {
  TL_CLASS(TStrmDerivedRoot, TStrmRoot)
public:
  using TStrmRoot::TStrmRoot;
  void PanelClick(TObject *Sender) override {
    TStrmRoot::PanelClick(Sender);
    Calls.push_back("derived");
  }
};

using TMeasureEvent = std::function<void(TObject *, int &)>;

TL_IMPLEMENT_CREATABLE(TStrmFont, TPersistent)
TL_IMPLEMENT_CLASS_WITH(TStrmColumn, TCollectionItem, [](TComponent *) -> TObject * { return new TStrmColumn(); })
TL_IMPLEMENT_COMPONENT(TStrmPanel, TComponent)
TL_IMPLEMENT_COMPONENT(TStrmRoot, TComponent)
TL_IMPLEMENT_COMPONENT(TStrmDerivedRoot, TStrmRoot)

TL_PUBLISHED(TStrmFont) {
  P.String("Name", &TStrmFont::Name, &TStrmFont::Name).Default = std::string("Arial");
  P.Integer("Size", &TStrmFont::Size, &TStrmFont::Size).Default = 8;
}
TL_PUBLISHED(TStrmColumn) {
  P.String("Caption", &TStrmColumn::Caption, &TStrmColumn::Caption);
  P.Integer("Width", &TStrmColumn::Width, &TStrmColumn::Width).Default = 64;
}
TL_PUBLISHED(TStrmPanel) {
  P.Enum("Align", &TStrmPanel::Align, &TStrmPanel::Align, {"saNone", "saTop", "saClient"}, "TStrmAlign");
  P.Integer("Width", &TStrmPanel::Width, &TStrmPanel::Width);
  P.Boolean("Visible", &TStrmPanel::Visible, &TStrmPanel::Visible).Default = true;
  P.Float("Ratio", &TStrmPanel::Ratio, &TStrmPanel::Ratio);
  P.Set("Options", &TStrmPanel::Options, &TStrmPanel::Options, {"soEditing", "soTabs", "soSorting"});
  P.String("Caption", &TStrmPanel::Caption, &TStrmPanel::Caption);
  P.Integer("Color", &TStrmPanel::Color, &TStrmPanel::Color).TypeName = "TStrmColor";
  P.Object<TStrmFont>("Font", [](const TStrmPanel *p) { return &p->Font; });
  P.Object<TStringList>("Lines", [](const TStrmPanel *p) { return &p->Lines; });
  P.Object<TCollection>("Columns", [](const TStrmPanel *p) { return &p->Columns; });
  P.Object<TStrmPanel>("Buddy", &TStrmPanel::Buddy, &TStrmPanel::Buddy);
  P.Event("OnClick", &TStrmPanel::OnClick);
  P.Event("OnMeasure", &TStrmPanel::OnMeasure, "TMeasureEvent");
}
TL_PUBLISHED(TStrmRoot) {
  P.String("Caption", &TStrmRoot::Caption, &TStrmRoot::Caption);
  P.Event("OnCreate", &TStrmRoot::OnCreate);
  P.Method<TNotifyEvent>("FormCreate", &TStrmRoot::FormCreate);
  P.Method<TNotifyEvent>("PanelClick", &TStrmRoot::PanelClick);
  P.Method<TMeasureEvent>("PanelMeasure", &TStrmRoot::PanelMeasure, "TMeasureEvent");
}

struct Registration {
  Registration() {
    RegisterClass(TStrmPanel::StaticClass());
    RegisterIntegerConstants("TStrmColor", {{"clStrmRed", 255}, {"clStrmWhite", 16777215}});
    RegisterParentHook(TStrmPanel::StaticClass(),
                       {[](TComponent *child, TComponent *parent) {
                          auto *p = dynamic_cast<TStrmPanel *>(parent);
                          static_cast<TStrmPanel *>(child)->SetParentPanel(p);
                          return p != nullptr || dynamic_cast<TStrmRoot *>(parent) != nullptr;
                        },
                        [](const TComponent *child) -> TComponent * {
                          return static_cast<const TStrmPanel *>(child)->ParentPanel();
                        }});
  }
};
const Registration registration;

// Written as the writer writes: properties in their published order, defaults left out.
const char *const kWindow = R"(object FrmStream: TStrmRoot
  Caption = 'Venster van ''Jan'''#13#10'tweede regel'
  OnCreate = FormCreate
  object pnlTop: TStrmPanel
    Align = saTop
    Width = 200
    Visible = False
    Ratio = 0.25
    Options = [soEditing, soSorting]
    Caption = 'Één'
    Color = clStrmRed
    Font.Name = 'MS Sans Serif'
    Font.Size = 11
    Lines.Strings = (
      'eerste'
      'tweede')
    Columns = <
      item
        Caption = 'Nummer'
        Width = 50
      end
      item
        Caption = 'Naam'
      end>
    Buddy = pnlInner
    OnClick = PanelClick
    OnMeasure = PanelMeasure
    object pnlInner: TStrmPanel
      Width = -3
      Color = 12345
      OnClick = PanelClick
    end
  end
  object pnlBottom: TStrmPanel
    Width = 100000
  end
end
)";

TEST(ComponentStreamText, ParsesEveryKindOfValue) {
  TStreamObject obj = ParseObjectText(kWindow);
  EXPECT_EQ("FrmStream", obj.Name);
  EXPECT_EQ("TStrmRoot", obj.ClassName);
  EXPECT_EQ("Venster van 'Jan'\r\ntweede regel", obj.FindProperty("Caption")->Value.Str);
  ASSERT_EQ(2u, obj.Children.size());
  const TStreamObject &top = obj.Children[0];
  EXPECT_EQ(TStreamValue::vtFloat, top.FindProperty("Ratio")->Value.Type);
  EXPECT_EQ(0.25, top.FindProperty("Ratio")->Value.Float);
  EXPECT_EQ((std::vector<std::string>{"soEditing", "soSorting"}), top.FindProperty("Options")->Value.Set);
  EXPECT_EQ(2u, top.FindProperty("Columns")->Value.Items.size());
  EXPECT_EQ(2u, top.FindProperty("Lines.Strings")->Value.List.size());
  EXPECT_EQ(-3, top.Children[0].FindProperty("Width")->Value.Int);
}

TEST(ComponentStreamText, WritesBackIdentically) { EXPECT_EQ(kWindow, WriteObjectText(ParseObjectText(kWindow))); }

TEST(ComponentStreamBinary, TextToBinaryAndBackIsIdentical) {
  std::string binary = WriteObjectBinary(ParseObjectText(kWindow));
  ASSERT_TRUE(IsBinaryObjectStream(binary));
  EXPECT_EQ(ParseObjectText(kWindow), ReadObjectBinary(binary));
  EXPECT_EQ(kWindow, WriteObjectText(ReadObjectBinary(binary)));

  // The class library's stream conversions do the same on streams.
  TStringStream text(kWindow), bin(""), back("");
  ObjectTextToBinary(text, bin);
  EXPECT_EQ(binary, bin.DataString());
  bin.SetPosition(0);
  ObjectBinaryToText(bin, back);
  EXPECT_EQ(kWindow, back.DataString());
}

TEST(ComponentStreamBinary, HoldsTheClassLibraryLayout) {
  std::string binary = WriteObjectBinary(ParseObjectText("object A: TB\n  X = 5\n  Y = True\nend\n"));
  // Signature, class and name as short strings, property name, vaInt8 5, name, vaTrue, end of
  // properties, end of children.
  EXPECT_EQ(std::string("TPF0\x02TB\x01" "A\x01X\x02\x05\x01Y\x09\x00\x00", 18), binary);
}

TEST(ComponentStreamBinary, CutShortIsAReadError) {
  std::string binary = WriteObjectBinary(ParseObjectText(kWindow));
  for (size_t cut : {size_t(3), size_t(10), binary.size() / 2, binary.size() - 1})
    EXPECT_THROW(ReadObjectBinary(binary.substr(0, cut)), EReadError) << cut;
}

TEST(ComponentStreamText, SyntaxErrorsNameTheLine) {
  struct Case {
    const char *Text;
    const char *Expected;
  };
  const Case cases[] = {
      {"object A: TB\n  X = 'open\nend\n", "(2): Unterminated string"},
      {"object A: TB\n  X = 1\n", "'end' expected"},
      {"object A: TB\n  X 1\nend\n", "(2): '=' expected"},
      {"thing A: TB\nend\n", "(1): 'object' expected"},
      {"object A: TB\n  X = [a, 5]\nend\n", "(2): Identifier expected"},
      {"object A: TB\nend\nextra\n", "(3): End of stream expected"},
  };
  for (const Case &c : cases) {
    try {
      ParseObjectText(c.Text, "Frm_Test.form");
      ADD_FAILURE() << c.Text;
    } catch (const EParserError &e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.Expected)) << e.what();
      EXPECT_EQ(0u, std::string(e.what()).find("Frm_Test.form(")) << e.what();
    }
  }
}

TEST(ComponentStreamReader, CreatesComponentsSetsPropertiesAndBindsHandlers) {
  TStrmRoot root;
  ReadComponentFromText(&root, kWindow);
  EXPECT_EQ("FrmStream", root.Name());
  auto *top = root.Find<TStrmPanel>("pnlTop");
  auto *inner = root.Find<TStrmPanel>("pnlInner");
  ASSERT_TRUE(top && inner);
  EXPECT_EQ(&root, inner->Owner());
  EXPECT_EQ(top, inner->ParentPanel());
  EXPECT_EQ(nullptr, top->ParentPanel());
  EXPECT_EQ(saTop, top->Align);
  EXPECT_FALSE(top->Visible);
  EXPECT_EQ(0.25, top->Ratio);
  EXPECT_EQ(5u, top->Options);
  EXPECT_EQ("Één", top->Caption);
  EXPECT_EQ(255, top->Color);
  EXPECT_EQ("MS Sans Serif", top->Font.Name);
  EXPECT_EQ(11, top->Font.Size);
  EXPECT_EQ("eerste\r\ntweede\r\n", top->Lines.Text());
  ASSERT_EQ(2, top->Columns.Count());
  EXPECT_EQ("Nummer", static_cast<TStrmColumn *>(top->Columns.Items(0))->Caption);
  EXPECT_EQ(50, static_cast<TStrmColumn *>(top->Columns.Items(0))->Width);
  EXPECT_EQ(64, static_cast<TStrmColumn *>(top->Columns.Items(1))->Width);
  EXPECT_EQ(inner, top->Buddy); // a reference to a component read later
  EXPECT_EQ(1, top->LoadedCount);
  EXPECT_FALSE(top->IsLoading());

  root.OnCreate(&root);
  inner->OnClick(inner);
  int size = 0;
  top->OnMeasure(top, size);
  EXPECT_EQ((std::vector<std::string>{"FormCreate", "PanelClick:pnlInner"}), root.Calls);
  EXPECT_EQ(42, size);
}

TEST(ComponentStreamReader, HandlersDispatchToTheDescendant) {
  TStrmDerivedRoot root;
  ReadComponentFromText(&root, kWindow); // a stream of the ancestor class
  root.Find<TStrmPanel>("pnlTop")->OnClick(&root);
  EXPECT_EQ((std::vector<std::string>{"PanelClick:FrmStream", "derived"}), root.Calls);
}

TEST(ComponentStreamWriter, ComponentsWriteBackTheStreamTheyWereReadFrom) {
  TStrmRoot root;
  ReadComponentFromText(&root, kWindow);
  EXPECT_EQ(kWindow, ComponentToText(&root));
  // And from the binary form.
  TStrmRoot again;
  ReadComponentFromText(&again, WriteObjectBinary(ParseObjectText(kWindow)));
  EXPECT_EQ(kWindow, ComponentToText(&again));
}

TEST(ComponentStreamReader, AnInheritedStreamChangesTheAncestorsComponents) {
  TStrmDerivedRoot root;
  TComponentReader reader(&root, "test");
  reader.Read(ParseObjectText(kWindow));
  reader.Read(ParseObjectText("inherited FrmDerived: TStrmDerivedRoot\n"
                              "  Caption = 'Afgeleid'\n"
                              "  inherited pnlTop: TStrmPanel\n"
                              "    Width = 300\n"
                              "    object pnlExtra: TStrmPanel\n"
                              "    end\n"
                              "  end\n"
                              "end\n"));
  reader.Finish();
  EXPECT_EQ("FrmDerived", root.Name());
  EXPECT_EQ("Afgeleid", root.Caption);
  EXPECT_EQ(300, root.Find<TStrmPanel>("pnlTop")->Width);
  EXPECT_EQ(saTop, root.Find<TStrmPanel>("pnlTop")->Align);
  EXPECT_EQ(root.Find<TStrmPanel>("pnlTop"), root.Find<TStrmPanel>("pnlExtra")->ParentPanel());
  EXPECT_EQ(1, root.Find<TStrmPanel>("pnlTop")->LoadedCount);
}

TEST(ComponentStreamReader, UnknownNamesFailNamingThem) {
  struct Case {
    const char *Body;
    const char *Expected;
  };
  const Case cases[] = {
      {"  object pnlX: TStrmNoSuchPanel\n  end\n", "Class TStrmNoSuchPanel not found"},
      {"  object pnlX: TStrmPanel\n    Heigth = 3\n  end\n", "pnlX.Heigth (line 3): Property Heigth does not exist"},
      {"  object pnlX: TStrmPanel\n    Font.Colour = 3\n  end\n", "Property Colour does not exist in TStrmFont"},
      {"  object pnlX: TStrmPanel\n    OnClick = PanelKlik\n  end\n", "Method 'PanelKlik' not found in TStrmRoot"},
      {"  object pnlX: TStrmPanel\n    OnClick = PanelMeasure\n  end\n", "does not fit event OnClick"},
      {"  object pnlX: TStrmPanel\n    Buddy = pnlNone\n  end\n", "Component pnlNone not found"},
      {"  object pnlX: TStrmPanel\n    Align = saBottom\n  end\n", "Invalid property value saBottom"},
      {"  object pnlX: TStrmPanel\n    Color = clStrmBlue\n  end\n", "Invalid property value clStrmBlue"},
      {"  object pnlX: TStrmPanel\n    Options = [soTabs, soNone]\n  end\n", "Invalid property value soNone"},
      {"  object pnlX: TStrmPanel\n    Width = 'wide'\n  end\n", "pnlX.Width (line 3): Invalid property value"},
      {"  object pnlX: TStrmPanel\n  end\n  object pnlX: TStrmPanel\n  end\n", "already exists"},
      {"  inherited pnlGone: TStrmPanel\n  end\n", "Ancestor component pnlGone not found"},
  };
  for (const Case &c : cases) {
    TStrmRoot root;
    std::string text = std::string("object FrmStream: TStrmRoot\n") + c.Body + "end\n";
    try {
      ReadComponentFromText(&root, text, "Frm_Stream.form");
      ADD_FAILURE() << c.Body;
    } catch (const EReadError &e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.Expected)) << e.what();
      EXPECT_EQ(0u, std::string(e.what()).find("Frm_Stream.form: Error reading")) << e.what();
    }
  }
}

TEST(ComponentStreamReader, AStreamOfAnotherClassIsRefused) {
  TStrmRoot root;
  EXPECT_THROW(ReadComponentFromText(&root, "object X: TStrmDerivedRoot\nend\n"), EReadError);
}

} // namespace
