// The side bar driven as a user drives it: parts hidden and shown, configured and kept for the
// next time; headlines and weather read from a local server; a bad feed keeps the last good
// headlines.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "LocalHttpServer.h"
#include "SessionFixture.h"
#include "app/home/HomeWindows.h"
#include "app/home/frm_HSFullRSS.h"
#include "app/home/frm_SideBar.h"
#include "app/home/frm_SideBarDialogs.h"
#include "core/session/Dm_Instellingen.h"
#include "db/QVSession.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/Registry.h"
#include "platform/win/ShellRecorder.h"
#include "platform/shell/ShellCtrls.h"
#include "ui/controls/QvCalendarPanel.h"

using namespace tl::test;

namespace {

std::string Feed(int items, const std::string &prefix) {
  std::string xml = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>N</title>";
  for (int i = 1; i <= items; ++i)
    xml += "<item><title>" + prefix + " " + std::to_string(i) + "</title><link>http://x/" + std::to_string(i) +
           "</link><description>Tekst " + std::to_string(i) + "</description></item>";
  return xml + "</channel></rss>";
}

bool WaitFor(const std::function<bool()> &done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ProcessEvents();
  }
  return true;
}

class SideBar : public TSessionFixture {
protected:
  void SetUp() override {
    tl::app::home::LinkHomeWindows();
    LogOnSession(1);
    GlobalSession().SetValue("UserCode", Variant(1));
    Exec("delete from TBL_INSTELLINGEN where INS_DESCRIPTION starting with 'SideBarShortCut'");
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.DeleteKey("SOFTWARE\\Quorvanel\\SideBar");
    reg.DeleteKey("SOFTWARE\\Quorvanel\\Sidebar");
  }
  void TearDown() override {
    Close();
    TSessionFixture::TearDown();
  }
  TfrmSideBar *Open() {
    FBar = TCustomForm::Create<TfrmSideBar>(Application);
    FBar->SetBounds(0, 0, 148, 700);
    FBar->Show();
    ProcessEvents();
    return FBar;
  }
  void Close() {
    if (FBar) FBar->Free();
    FBar = nullptr;
  }
  static void SetFeeds(const std::vector<std::pair<std::string, std::string>> &feeds) {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.DeleteKey("SOFTWARE\\Quorvanel\\Sidebar\\RSS\\Feeds");
    reg.OpenKey("SOFTWARE\\Quorvanel\\Sidebar\\RSS\\Feeds", true);
    for (const auto &[name, url] : feeds) reg.WriteString(name, url);
  }
  std::vector<std::string> Titles() {
    std::vector<std::string> t;
    for (TLabel *l : FBar->lbFeed)
      if (!l->Caption().empty()) t.push_back(l->Caption());
    return t;
  }
  TfrmSideBar *FBar = nullptr;
  ScriptedDialogs FDialogs;
  TLocalHttpServer FServer;
};

TEST_F(SideBar, AnEmptyRegistryShowsEveryPartAndTheSecondTickSwitchesTheWeatherOff) {
  ManualClock clock;
  Open();
  for (TPanel *p : {FBar->pClock, FBar->pCalendar, FBar->pWeather, FBar->pShortcuts}) EXPECT_TRUE(p->Visible()) << p->Name();
  EXPECT_TRUE(FBar->miClockVisible->Checked());
  clock.Advance(1000);
  EXPECT_TRUE(FBar->pWeather->Visible());
  clock.Advance(1000);
  EXPECT_FALSE(FBar->pWeather->Visible());
  EXPECT_FALSE(FBar->miWeatherVisible->Checked());
  EXPECT_EQ(FBar->TickCount, -1);
  // No feeds: the logo, "RSS feeds" and an empty counter.
  EXPECT_TRUE(FBar->iRSSLogo->Visible());
  EXPECT_EQ(FBar->lblSource->Caption(), "RSS feeds");
  EXPECT_EQ(FBar->lblCounter->Caption(), "");
}

TEST_F(SideBar, SettingsSurviveARestart) {
  const std::string folder = TempDir() + "/snelkoppelingen";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/Rapport.desktop") << "x";
  Open();
  // The clock goes through the menu, the calendar through the strip's close button.
  ClickMenu(FBar->miClockVisible);
  FBar->ShowConfigStrip(FBar->pCalendar);
  Click(FBar->iClose);
  EXPECT_FALSE(FBar->pClock->Visible());
  EXPECT_FALSE(FBar->pCalendar->Visible());
  // Calendar preferences: week numbers on, a category with a day.
  FDialogs.OnModal([](TCustomForm *f) {
    auto *conf = dynamic_cast<TFCalendarConf *>(f);
    ASSERT_NE(conf, nullptr);
    conf->cbShowWN->SetChecked(true);
    ASSERT_TRUE(conf->AddCategory("Verjaardagen"));
    Click(conf->bOk);
  });
  FBar->ConfigurePart(FBar->pCalendar);
  // The shortcut folder: a folder that does not exist is refused, then a real one is taken.
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *s = dynamic_cast<TfrmSideBarSettings *>(f);
    ASSERT_NE(s, nullptr);
    s->edtShortCutPaths->SetText(folder + "/bestaat-niet");
    Click(s->btnOk);
    EXPECT_FALSE(s->CloseModal());
    s->edtShortCutPaths->SetText(folder);
    ChooseItem(s->cbListview, 2);
    Click(s->btnOk);
  });
  FDialogs.OnModal([](TCustomForm *f) { f->SetModalResult(mrOk); }); // "Het gekozen pad is niet geldig."
  FBar->ConfigurePart(FBar->pShortcuts);
  EXPECT_EQ(TDmInstellingen().GetSetting("SideBarShortCutPath", "", 0, 1), folder);
  Close();

  Open();
  EXPECT_FALSE(FBar->pClock->Visible());
  EXPECT_FALSE(FBar->miClockVisible->Checked());
  EXPECT_FALSE(FBar->pCalendar->Visible());
  EXPECT_TRUE(FBar->ShowWN);
  EXPECT_TRUE(FBar->CP->ShowWeeks());
  ASSERT_TRUE(FBar->slvShortcuts->Visible());
  ASSERT_EQ(FBar->slvShortcuts->Count(), 1);
  EXPECT_EQ(FBar->slvShortcuts->Items(0).Name, "Rapport.desktop");
  EXPECT_EQ(FBar->slvShortcuts->ViewStyle(), vsList); // "Lijst"
  // Shown again from the menu.
  ClickMenu(FBar->miClockVisible);
  EXPECT_TRUE(FBar->pClock->Visible());
  EXPECT_EQ(FDialogs.Pending(), 0);
}

TEST_F(SideBar, TheShortcutsPartShowsTheFolderAndOpensAnEntryWithTheDesktop) {
  const std::string folder = TempDir() + "/bureaublad";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder + "/Contracten");
  std::ofstream(folder + "/Urenlijst.ods") << "x";
  std::ofstream(folder + "/Adressen.txt") << "x";
  TDmInstellingen().SetSetting("SideBarShortCutPath", folder, 0, 1);
  TDmInstellingen().SetSetting("SideBarShortCutPathListView", "3", 0, 1);
  Open();
  ASSERT_TRUE(FBar->slvShortcuts->Visible());
  EXPECT_EQ(FBar->slvShortcuts->ViewStyle(), vsReport);
  EXPECT_FALSE(FBar->slvShortcuts->ShowColumnHeaders());
  ASSERT_EQ(FBar->slvShortcuts->Count(), 3);
  EXPECT_EQ(FBar->slvShortcuts->Items(0).Name, "Contracten");
  EXPECT_TRUE(FBar->slvShortcuts->Items(0).Folder);
  EXPECT_EQ(FBar->slvShortcuts->Items(1).Name, "Adressen.txt");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(FBar->slvShortcuts->ItemHasIcon(i)) << i;
  auto *shell = new tl::TRecordingShellService;
  tl::TScopedShellService recorded{std::unique_ptr<tl::IShellService>(shell)};
  DblClickShellItem(FBar->slvShortcuts, 2);
  ASSERT_EQ(shell->Requests().size(), 1u);
  EXPECT_EQ(shell->Requests()[0].File, folder + "/Urenlijst.ods");
  // A style that is no number of the list shows large icons.
  TDmInstellingen().SetSetting("SideBarShortCutPathListView", "groot", 0, 1);
  FBar->LoadShortcuts();
  EXPECT_EQ(FBar->slvShortcuts->ViewStyle(), vsIcon);
  // Hidden, the part shows no folder.
  ClickMenu(FBar->miShortcutsVisible);
  EXPECT_FALSE(FBar->slvShortcuts->Visible());
}

TEST_F(SideBar, SpecialDaysOfTheUserAndTheNationalHolidaysAreMarked) {
  Exec("delete from TBL_ALGEMEEN_BIJZONDERE_DAGEN");
  Exec("insert into TBL_ALGEMEEN_BIJZONDERE_DAGEN (BD_DATUM, BD_OMSCHRIJVING) values ('12/25/2030', 'Kerstmis')");
  {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    reg.OpenKey("SOFTWARE\\Quorvanel\\SideBar\\Calendar", true);
    reg.WriteBool("ShowSD", true);
    reg.CloseKey();
    reg.OpenKey("SOFTWARE\\Quorvanel\\SideBar\\Calendar\\CustomDates", true);
    reg.WriteBool("Familie", true);
    reg.CloseKey();
    reg.OpenKey("SOFTWARE\\Quorvanel\\SideBar\\Calendar\\CustomDates\\Familie", true);
    reg.WriteString("Jan jarig", DateToStr(EncodeDate(2030, 3, 4)) + ";");
    reg.WriteString("Oma jarig", DateToStr(EncodeDate(2030, 5, 6)) + ";clRed");
  }
  Open();
  TColor c;
  std::string hint, name;
  ASSERT_TRUE(FBar->CP->GetSpecialDate(EncodeDate(2030, 3, 4), c, hint, name));
  EXPECT_EQ(c, clBlack); // a blank colour is black
  EXPECT_EQ(hint, "Jan jarig");
  ASSERT_TRUE(FBar->CP->GetSpecialDate(EncodeDate(2030, 5, 6), c, hint, name));
  EXPECT_EQ(c, clRed);
  ASSERT_TRUE(FBar->CP->GetSpecialDate(EncodeDate(2030, 12, 25), c, hint, name));
  EXPECT_EQ(c, static_cast<TColor>(255));
  EXPECT_EQ(hint, "Kerstmis");
}

TEST_F(SideBar, ClickingAHeadlineShowsItInAPopUpLeftOfIt) {
  const std::string longTitle = "Schoonmaakbedrijven in de regio openen samen een nieuw opleidingscentrum";
  FServer.Set("/nieuws.xml", "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>N</title>"
                             "<item><title>" + longTitle + "</title><link>http://x/1</link>"
                             "<description>Vanaf maart kunnen medewerkers er terecht.</description></item>"
                             "</channel></rss>");
  SetFeeds({{"Nieuws", FServer.Url("/nieuws.xml")}});
  Open();
  FBar->LoadFeeds(false);
  ASSERT_TRUE(WaitFor([&] { return !FBar->lblCounter->Caption().empty(); }));
  // An empty line shows nothing.
  Click(FBar->lbFeed[1]);
  EXPECT_EQ(FBar->RSSLargeView, nullptr);
  Click(FBar->lbFeed[0]);
  TfrmRSSLargeView *view = FBar->RSSLargeView;
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->Visible());
  EXPECT_EQ(view->BorderStyle(), bsNone);
  EXPECT_TRUE(view->AlphaBlend());
  EXPECT_NEAR(tl::test::WindowOpacity(view), 200 / 255.0, 0.01);
  EXPECT_EQ(view->ClientWidth(), 303);
  EXPECT_EQ(view->ClientHeight(), 225);
  const TPoint title = FBar->lbFeed[0]->ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(view->Left() + view->Width(), title.X - 8);
  EXPECT_EQ(view->Top(), title.Y);
  // The title cut to its line with an ellipsis, the whole description below it.
  const std::string shown = view->lblTitle->Caption();
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_EQ(longTitle.rfind(shown.substr(0, shown.size() - 3), 0), 0u);
  EXPECT_EQ(view->lblDescription->Caption(), "Vanaf maart kunnen medewerkers er terecht.");
  EXPECT_TRUE(view->lblDescription->WordWrap());
  EXPECT_TRUE(view->lblTitle->Font()->Style() & fsItalic);
  // A click on it closes and frees it.
  Click(view->lblDescription);
  ProcessEvents();
  EXPECT_EQ(FBar->RSSLargeView, nullptr);
}

TEST(RSSLargeView, ATitleIsCutWholeCharactersToItsWidth) {
  TFont font;
  font.SetName("Arial");
  font.SetSize(12);
  EXPECT_EQ(FitTextToWidth("Kort", font, 280), "Kort");
  const std::string cut = FitTextToWidth("Één héél lange kop over de schoonmaak van de kantoren in Zuid-Holland", font, 120);
  ASSERT_GT(cut.size(), 3u);
  EXPECT_EQ(cut.substr(cut.size() - 3), "...");
  TBitmap measure(1, 1);
  measure.Canvas()->Font()->Assign(&font);
  EXPECT_LE(measure.Canvas()->TextWidth(cut), 120);
  // No UTF-8 sequence is cut in two: the text before the ellipsis is whole characters.
  const std::string body = cut.substr(0, cut.size() - 3);
  auto wholeCharacters = [](const std::string &t) {
    for (size_t i = 0; i < t.size();) {
      const auto lead = static_cast<unsigned char>(t[i]);
      const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
      if (n == 0 || i + n > t.size()) return false;
      for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80) return false;
      i += n;
    }
    return true;
  };
  EXPECT_TRUE(wholeCharacters(body));
}

TEST_F(SideBar, HeadlinesArePagedByFour) {
  FServer.Set("/vijf.xml", Feed(5, "Bericht"));
  FServer.Set("/drie.xml", Feed(3, "Kort"));
  SetFeeds({{"A Vijf", FServer.Url("/vijf.xml")}, {"B Drie", FServer.Url("/drie.xml")}});
  Open();
  FBar->LoadFeeds(false);
  ASSERT_TRUE(WaitFor([&] { return !FBar->lblCounter->Caption().empty(); }));
  EXPECT_TRUE(FBar->lblPrev->Visible());
  EXPECT_EQ(FBar->lblSource->Caption(), "A Vijf");
  EXPECT_EQ(FBar->lblCounter->Caption(), "1-4");
  EXPECT_EQ(Titles().size(), 4u);
  EXPECT_TRUE(FBar->btnDown->Enabled());
  EXPECT_FALSE(FBar->btnUp->Enabled());
  Click(FBar->btnDown);
  EXPECT_EQ(FBar->lblCounter->Caption(), "5-5");
  EXPECT_EQ(Titles(), (std::vector<std::string>{"Bericht 5"}));
  Click(FBar->btnUp);
  EXPECT_EQ(FBar->lblCounter->Caption(), "1-4");
  Click(FBar->lblNext);
  ASSERT_TRUE(WaitFor([&] { return FBar->lblCounter->Caption() == "1-3"; }));
  EXPECT_EQ(FBar->lblSource->Caption(), "B Drie");
  EXPECT_FALSE(FBar->btnDown->Enabled());
}

TEST_F(SideBar, AMalformedOrMissingFeedLeavesTheHeadlinesAsTheyWere) {
  FServer.Set("/nieuws.xml", Feed(2, "Goed"));
  SetFeeds({{"Nieuws", FServer.Url("/nieuws.xml")}});
  Open();
  FBar->LoadFeeds(false);
  ASSERT_TRUE(WaitFor([&] { return FBar->lblCounter->Caption() == "1-2"; }));
  const std::vector<std::string> good = Titles();
  ASSERT_EQ(good, (std::vector<std::string>{"Goed 1", "Goed 2"}));
  for (auto [status, body] : {std::pair{200, std::string("<rss><channel><item><title>Half")},
                              std::pair{404, std::string("weg")}}) {
    FServer.Set("/nieuws.xml", body, status);
    FBar->lblNotice->SetVisible(false);
    FBar->LoadFeeds(true);
    ASSERT_TRUE(WaitFor([&] { return FBar->lblNotice->Visible(); }));
    EXPECT_EQ(Titles(), good);
    EXPECT_EQ(FBar->lblCounter->Caption(), "1-2");
    EXPECT_FALSE(FBar->lblNotice->Caption().empty());
  }
  // Good again: the notice goes.
  FServer.Set("/nieuws.xml", Feed(1, "Nieuw"));
  FBar->LoadFeeds(true);
  ASSERT_TRUE(WaitFor([&] { return FBar->lblCounter->Caption() == "1-1"; }));
  EXPECT_FALSE(FBar->lblNotice->Visible());
}

TEST_F(SideBar, TheWeatherOfTheChosenPlaceIsReadFromItsPage) {
  FServer.Set("/weer.html", "<html><body><table><tr><td>a</td></tr><tr><td>b</td></tr>"
                            "<tr><td></td><td></td><td></td><td>geen plaatje</td></tr>"
                            "<tr><td>Nu</td><td>7.8</td><td></td><td><tn>3</tn><tx>9</tx></td></tr>"
                            "</table></body></html>");
  Open();
  FBar->LoadWeather();
  EXPECT_EQ(FBar->lblPlace->Caption(), "Search for a location");
  FDialogs.OnModal([&](TCustomForm *f) {
    auto *w = dynamic_cast<TfWeatherConf *>(f);
    ASSERT_NE(w, nullptr);
    w->edtLocationName->SetText("Zwolle");
    w->edtLocationAddress->SetText(FServer.Url("/weer.html"));
    Click(w->btnOk);
  });
  FBar->ConfigurePart(FBar->pWeather);
  ASSERT_TRUE(WaitFor([&] { return !FBar->lblTemperature->Caption().empty(); }));
  EXPECT_EQ(FBar->lblTemperature->Caption(), "7\xC2\xB0");
  EXPECT_EQ(FBar->lblMinMax->Caption(), "3 - 9");
  EXPECT_EQ(FBar->lblPlace->Caption(), "Zwolle");
  // A page that cannot be read leaves the weather as it was.
  FServer.Set("/weer.html", "<html><body>storing</body></html>");
  const int before = FServer.Requests();
  FBar->LoadWeather();
  ASSERT_TRUE(WaitFor([&] { return FServer.Requests() > before; }));
  for (int i = 0; i < 20; ++i) ProcessEvents();
  EXPECT_EQ(FBar->lblTemperature->Caption(), "7\xC2\xB0");
}

TEST_F(SideBar, PartsAreDraggedIntoAnotherOrder) {
  Open();
  auto order = [&] {
    std::vector<std::string> names;
    std::vector<TPanel *> parts = {FBar->pClock, FBar->pCalendar, FBar->pWeather};
    std::sort(parts.begin(), parts.end(), [](TPanel *a, TPanel *b) { return a->Top() < b->Top(); });
    for (TPanel *p : parts) names.push_back(p->Name());
    return names;
  };
  EXPECT_EQ(order(), (std::vector<std::string>{"pClock", "pCalendar", "pWeather"}));
  FBar->BeginDrag(FBar->pClock);
  FBar->DragTo(FBar->pCalendar->Top() + 10);
  FBar->EndDrag();
  ProcessEvents();
  EXPECT_EQ(order(), (std::vector<std::string>{"pCalendar", "pClock", "pWeather"}));
}

TEST(SideBarClock, HandsPointWhereTheTimeSays) {
  // 3:00:30 on a 120 x 120 face: the hour hand right, the minute hand up, the second hand down.
  const std::vector<TClockHand> h = ClockHands(EncodeTime(3, 0, 30, 0), 120, 120);
  ASSERT_EQ(h.size(), 3u);
  const int length = static_cast<int>(std::lround(0.6 * (60 - 12)));
  EXPECT_EQ(h[0].X, 60 + length);
  EXPECT_EQ(h[0].Y, 60);
  EXPECT_EQ(h[1].X, 60);
  EXPECT_EQ(h[1].Y, 60 - length);
  EXPECT_EQ(h[2].X, 60);
  EXPECT_EQ(h[2].Y, 60 + length);
}

} // namespace

namespace {

TEST(SideBarClock, EachPixelOfTheReducedFaceIsTheMeanOfItsBlock) {
  // Three blocks of 4 x 4 side by side: one colour, half black and half white, one red pixel.
  TBitmap large(12, 4);
  TCanvas *c = large.Canvas();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 12; ++x) {
      TColor colour = 0x5B5B5B;
      if (x >= 4 && x < 8) colour = y < 2 ? clWhite : clBlack;
      if (x >= 8) colour = x == 8 && y == 0 ? static_cast<TColor>(0x0000FF) : clBlack;
      c->SetPixel(x, y, colour);
    }
  TBitmap small;
  ReduceFourfold(large, small);
  ASSERT_EQ(small.Width(), 3);
  ASSERT_EQ(small.Height(), 1);
  EXPECT_EQ(small.Pixel(0, 0), static_cast<TColor>(0x5B5B5B));
  EXPECT_EQ(small.Pixel(1, 0), static_cast<TColor>(0x7F7F7F));
  EXPECT_EQ(small.Pixel(2, 0), static_cast<TColor>(0x00000F));
}

TEST_F(SideBar, TheClockHandsHaveSmoothEdges) {
  Open();
  FBar->DrawClock();
  TGraphic *face = FBar->iClock->Picture()->Graphic();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->Width(), FBar->iClock->Width());
  // Drawn straight on the face there would be the face's colour and the three hands' colours
  // only; the reduced face has the shades between them along the hands' edges.
  std::set<TColor> colours;
  for (int y = 0; y < face->Height(); ++y)
    for (int x = 0; x < face->Width(); ++x) colours.insert(face->Pixel(x, y));
  EXPECT_GT(colours.size(), 8u);
  EXPECT_EQ(face->Pixel(0, 0), static_cast<TColor>(0xCDCFC9));
}

} // namespace
