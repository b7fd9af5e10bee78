// The pictures of the shell, as the user sees them: the splash with the product's pictures and
// the main window's background logo; and the main window's search-and-replace on message 0x81FA.

#include <gtest/gtest.h>

#include "ProgramFixture.h"
#include "app/Frm_About.h"
#include "app/Frm_WindowSwitch.h"
#include "app/Frm_ZoekenVervang.h"
#include "app/frm_QuorvanelSplashScreen.h"
#include "db/UniQv.h"
#include "platform/win/VirtualKeys.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/DM_Images.h"

using namespace tl::test;

namespace {

// Every picture of the splash is there in the size of its image; the fitted ones stand on the
// colour of their panel where the picture is see-through.
TEST(SplashPictures, EveryImageShowsItsPicture) {
  ShowSplash();
  TFrmQuorvanelSplashScreen *s = Splash();
  ASSERT_NE(s, nullptr);
  struct Case {
    TImage *Image;
    int Width, Height;
    bool OnPanel;
  } cases[] = {{s->imgLogoName, 200, 50, true}, {s->imgSlogan, 277, 30, true}, {s->ImgLogo, 75, 50, true},
               {s->ImgMiddle, 454, 124, false}, {s->ImgTopRight, 166, 115, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Image->Name());
    ASSERT_FALSE(c.Image->Picture()->Empty());
    EXPECT_EQ(c.Image->Picture()->Width(), c.Width);
    EXPECT_EQ(c.Image->Picture()->Height(), c.Height);
    if (c.OnPanel) {
      EXPECT_EQ(c.Image->Picture()->Graphic()->Pixel(0, c.Height - 1), ColorToRGB(c.Image->Parent()->Color()));
    }
  }
  EXPECT_TRUE(s->ImgTopRight->Stretch());
  // The shared images stay with the application for the windows after the splash.
  TDMImages *images = SharedImageModule();
  CloseSplash();
  EXPECT_EQ(SharedImageModule(), images);
}

// The information window shows the same product pictures.
TEST(SplashPictures, TheInformationWindowShowsTheProductPictures) {
  auto *about = TForm::Create<TFrmAbout>(Application);
  for (TImage *image : {about->imgLogoName, about->imgSlogan, about->ImgLogo, about->ImgTopRight}) {
    SCOPED_TRACE(image->Name());
    ASSERT_FALSE(image->Picture()->Empty());
    EXPECT_EQ(image->Picture()->Width(), image == about->ImgTopRight ? 166 : image->Width());
  }
  EXPECT_EQ(about->ImgLogo->Picture()->Graphic()->Pixel(0, 49), ColorToRGB(about->ImgLogo->Parent()->Color()));
  about->Free();
}

class ShellWindow : public TProgramFixture {
protected:
  void PrepareAdministration() override { AddUser("JANSEN", "Geheim!1", {0, 1, 2, 1001, 3003, 23100, 24100}); }
};

TEST_F(ShellWindow, TheBackgroundShowsTheLogoAfterTheLogOn) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main, nullptr);
  auto *logo = dynamic_cast<TImage *>(main->FindComponent("imgLogo"));
  ASSERT_NE(logo, nullptr);
  ASSERT_FALSE(logo->Picture()->Empty());
  EXPECT_EQ(logo->Picture()->Width(), 200);
  EXPECT_EQ(logo->Picture()->Height(), 77);
  EXPECT_FALSE(logo->Visible()) << "painted on the background, not a control over the windows";
}

// A window hands its data set of task texts to the main window, which opens the search and
// replace for that origin; what the user replaces there reaches the texts of that origin only.
TEST_F(ShellWindow, MessageOpensSearchAndReplaceOnTheHostsTexts) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main, nullptr);
  tl::db::ExecWith(DefaultDatabaseName, "delete from TBL_MEMO");
  for (auto [id, origin, text] : {std::tuple{1, 4, "Ramen wassen"}, std::tuple{2, 111, "Ramen factureren"}})
    tl::db::ExecWith(DefaultDatabaseName, "insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_MEMO) values (:I, :O, 1, :T)",
                     {{"I", Variant(id)}, {"O", Variant(origin)}, {"T", Variant(std::string(text))}});
  TUniQvQuery host;
  host.SetDatabaseName(DefaultDatabaseName);
  host.SQL()->SetText("select TM_ID, TM_MEMO from TBL_MEMO where TM_ORIGIN = 4");
  host.Open();
  int origin = -1;
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *w = dynamic_cast<TFrmZoekenVervang *>(f);
    ASSERT_NE(w, nullptr);
    origin = w->Origin();
    EXPECT_EQ(w->HostDataSet, &host);
    TypeText(w->dxMRUZoek, "ramen");
    TypeText(w->dxMRUVervang, "Ruiten");
    Click(w->PnlOk);
  });
  SendMessage(main->Handle(), 0x81FA, 4, reinterpret_cast<LPARAM>(static_cast<TDataSet *>(&host)));
  EXPECT_EQ(origin, 4);
  EXPECT_EQ(FDialogs.Pending(), 0);
  EXPECT_EQ(host.FieldByName("TM_MEMO")->AsString(), "Ruiten wassen");
  auto q = NewQuery();
  q->SQL()->SetText("select TM_MEMO from TBL_MEMO where TM_ID = 2");
  q->Open();
  EXPECT_EQ(q->FieldByName("TM_MEMO")->AsString(), "Ramen factureren");
}

// A module window of one colour.
TForm *OpenColouredWindow(const std::string &caption, TColor colour, int width, int height) {
  TForm *f = TForm::Create<TForm>(Application);
  f->SetFormStyle(fsMDIChild);
  f->SetCaption(caption);
  f->SetClientWidth(width);
  f->SetClientHeight(height);
  auto *panel = new TPanel(f);
  panel->SetParent(f);
  panel->SetAlign(alClient);
  panel->SetBevelOuter(bvNone);
  panel->SetColor(colour);
  f->Show();
  ProcessEvents();
  return f;
}

TColor Middle(TGraphic *g) { return g->Pixel(g->Width() / 2, g->Height() / 2); }

// Ctrl+Tab shows a picture of every open window, scaled into one area of the preview; the
// preview fades from the window shown to the one selected.
TEST_F(ShellWindow, TheSwitcherShowsAThumbnailOfEveryWindow) {
  TFrm_MainTamberlode *main = LogOn("JANSEN", "Geheim!1");
  ASSERT_NE(main, nullptr);
  TForm *red = OpenColouredWindow("Relaties", clRed, 400, 300);
  TForm *blue = OpenColouredWindow("Contracten", clBlue, 300, 400);
  blue->ActivateMDIChild();
  ProcessEvents();
  ASSERT_TRUE(WindowSwitchKey(VK_TAB, ssCtrl, true));
  TFrmWindowSwitch *sw = WindowSwitcher();
  ASSERT_NE(sw, nullptr);
  TFormThumbnailList *thumbs = sw->Thumbnails();
  ASSERT_EQ(thumbs->Count(), 2);
  // The area holds the largest scaled window and lies centred on the backdrop.
  const TRect area = thumbs->Area();
  EXPECT_EQ(thumbs->Backdrop()->Width(), 342 - 20);
  EXPECT_EQ(thumbs->Backdrop()->Height(), 296 - 10);
  EXPECT_EQ(area.Left, thumbs->Backdrop()->Width() / 2 - (area.Right - area.Left) / 2);
  EXPECT_EQ(area.Top, thumbs->Backdrop()->Height() / 2 - (area.Bottom - area.Top) / 2);
  EXPECT_EQ(area.Bottom - area.Top, thumbs->Backdrop()->Height()) << "the tall window fills the height";
  for (int i = 0; i < 2; ++i) {
    TFormThumbnail *t = thumbs->Items(i);
    SCOPED_TRACE(t->Form()->Caption());
    TBitmap *picture = t->Picture();
    EXPECT_EQ(picture->Width(), area.Right - area.Left);
    EXPECT_EQ(picture->Height(), area.Bottom - area.Top);
    EXPECT_EQ(Middle(picture), ColorToRGB(t->Form() == red ? clRed : clBlue)) << "the window's own picture";
    EXPECT_EQ(sw->htmllvwForms->Items()->Objects(i), t) << "each line carries its thumbnail";
  }
  // The first Ctrl+Tab moved from the active window on: the preview fades from blue to red.
  EXPECT_EQ(sw->FromThumbnail()->Form(), blue);
  EXPECT_EQ(sw->ToThumbnail()->Form(), red);
  ASSERT_TRUE(sw->tmBlend->Enabled());
  std::vector<TColor> fade;
  while (sw->tmBlend->Enabled()) {
    sw->tmBlendTimer(sw->tmBlend);
    fade.push_back(Middle(sw->imgPreview->Picture()->Graphic()));
  }
  ASSERT_EQ(fade.size(), 9u) << "levels 0, 35, ... 245, then the picture selected";
  EXPECT_EQ(fade.front(), ColorToRGB(clBlue));
  EXPECT_EQ(fade.back(), ColorToRGB(clRed));
  for (size_t i = 1; i < fade.size(); ++i)
    EXPECT_GE(fade[i] & 0xFF, fade[i - 1] & 0xFF) << "red grows step by step";
  EXPECT_EQ(sw->lblCaptionBar->Caption(), "Relaties");
  EXPECT_TRUE(WindowSwitchKey(VK_CONTROL, 0, false));
  EXPECT_EQ(main->ActiveMDIChild(), red);
}

} // namespace
