// The day planner with 100 resources over 7 days and 5,000 items bound to a memory table:
// open, scroll across the week, drag items (each drag writes its row); against a plain native
// graphics scene of the same rectangles in the same run.
//
//   QT_QPA_PLATFORM=offscreen planner_bench [items] [drags] [runs]
//
// Each side runs `runs` times (default 5) and the best time of each step is reported.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include <algorithm>

#include "platform/db/kbmMemTable.h"
#include "platform/planner/PlannerBench.h"
#include "platform/planner/PlannerTestKit.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"

namespace {

double Ms(std::chrono::steady_clock::time_point a) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

constexpr int kResources = 100, kDays = 7, kWidth = 1200, kHeight = 800;

} // namespace

int main(int argc, char **argv) {
  tl::test::OffscreenApplication app(argc, argv);
  const int itemCount = argc > 1 ? std::atoi(argv[1]) : 5000;
  const int drags = argc > 2 ? std::atoi(argv[2]) : 50;
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  const TDateTime monday = EncodeDate(2024, 3, 4);

  TkbmMemTable table(nullptr);
  table.FieldDefs().Add("UH_ID", ftInteger);
  table.FieldDefs().Add("UH_WNM", ftInteger);
  table.FieldDefs().Add("Start", ftDateTime);
  table.FieldDefs().Add("End", ftDateTime);
  table.FieldDefs().Add("Projectnaam", ftString, 40);
  table.CreateTable();
  table.Open();
  table.DisableControls();
  // Every resource gets its share of items, one after the other through the day, so that none
  // overlaps another: 5,000 over 700 columns is about 7 a column.
  for (int i = 0; i < itemCount; ++i) {
    int column = i % (kResources * kDays), nth = i / (kResources * kDays);
    int resource = column % kResources, day = column / kResources;
    double start = monday + day + (6 + nth * 1.5) / 24.0;
    table.AppendRecord({i + 1, resource, Variant::FromDate(start), Variant::FromDate(start + 1.0 / 24),
                        "Project " + std::to_string(i % 311)});
  }
  table.EnableControls();
  table.First();

  // The planner.
  TForm *form = TCustomForm::Create<TForm>(nullptr);
  form->SetBounds(0, 0, kWidth, kHeight);
  TDataSource *ds = new TDataSource(form);
  ds->SetDataSet(&table);
  TDBDaySource *source = new TDBDaySource(form);
  source->BeginUpdate();
  source->SetKeyField("UH_ID");
  source->SetResourceField("UH_WNM");
  source->SetStartTimeField("Start");
  source->SetEndTimeField("End");
  source->SetNotesField("Projectnaam");
  source->SetDataSource(ds);
  source->SetDay(monday);
  source->SetNumberOfDays(kDays);
  source->SetNumberOfResources(kResources);
  TPlanner *planner = new TPlanner(form);
  planner->SetParent(form);
  planner->SetAlign(alClient);
  planner->SetDisplayUnit(30);
  planner->SetPositionSize(80);
  form->Show();
  tl::test::Realize(form);
  source->EndUpdate();

  // The first text painted in a process loads the fonts; neither side is charged with that.
  tl::planner::PaintNow(planner);

  // Each side runs several times; the best time of each step counts, as the machine is shared.
  auto best = [](tl::planner::PlannerTiming &b, const tl::planner::PlannerTiming &t) {
    b.OpenMs = b.OpenMs ? std::min(b.OpenMs, t.OpenMs) : t.OpenMs;
    b.ScrollMs = b.ScrollMs ? std::min(b.ScrollMs, t.ScrollMs) : t.ScrollMs;
    b.DragMs = b.DragMs ? std::min(b.DragMs, t.DragMs) : t.DragMs;
  };
  tl::planner::PlannerTiming mine, plain;
  std::vector<TRect> rects;
  for (int run = 0; run < runs; ++run) {
    tl::planner::PlannerTiming t;
    planner->SetItemSource(nullptr);
    planner->SetLeftPosition(0);
    tl::planner::PaintNow(planner);
    source->BeginUpdate();
    auto start = std::chrono::steady_clock::now();
    planner->SetItemSource(source);
    source->EndUpdate();
    tl::planner::PaintNow(planner);
    t.OpenMs = Ms(start);

    start = std::chrono::steady_clock::now();
    tl::planner::ScrollAcross(planner);
    t.ScrollMs = Ms(start);

    planner->SetLeftPosition(0);
    tl::planner::PaintNow(planner);
    // Items of the first columns dragged one slot down and back by the mouse; each drag
    // writes its row.
    start = std::chrono::steady_clock::now();
    for (int i = 0; i < drags; ++i) {
      TPlannerItem *item = planner->FindItemByKey(std::to_string(1 + i % 10));
      TPoint from = tl::test::ItemPoint(planner, item);
      TPoint to{from.X, from.Y + (i % 2 ? -planner->SlotSize() : planner->SlotSize())};
      tl::test::DragInPlanner(planner, from, to);
      tl::planner::PaintNow(planner);
    }
    t.DragMs = Ms(start);
    best(mine, t);
    rects = tl::planner::SceneRects(planner);
  }
  const int rows = table.RecordCount();
  const int sceneW = planner->SideBarSize() + planner->PositionCount() * planner->PositionSize();
  const int sceneH = planner->HeaderSize() + planner->SlotCount() * planner->SlotSize();
  const int viewW = planner->Width(), viewH = planner->Height();
  form->Free();
  // The yardstick: the same rectangles in a plain scene of the same size.
  for (int run = 0; run < runs; ++run)
    best(plain, tl::planner::TimePlainScene(rects, sceneW, sceneH, viewW, viewH, drags));

  std::printf("planner: %d resources x %d days, %d items bound to %d rows, %d drags\n", kResources, kDays,
              itemCount, rows, drags);
  std::printf("%-24s %10s %10s %10s %10s\n", "", "open ms", "scroll ms", "drags ms", "total ms");
  auto line = [](const char *name, const tl::planner::PlannerTiming &t) {
    std::printf("%-24s %10.1f %10.1f %10.1f %10.1f\n", name, t.OpenMs, t.ScrollMs, t.DragMs,
                t.OpenMs + t.ScrollMs + t.DragMs);
  };
  line("day planner", mine);
  line("plain graphics scene", plain);
  std::printf("ratio (planner / plain): open %.2f, scroll %.2f, drags %.2f, total %.2f\n", mine.OpenMs / plain.OpenMs,
              mine.ScrollMs / plain.ScrollMs, mine.DragMs / plain.DragMs,
              (mine.OpenMs + mine.ScrollMs + mine.DragMs) / (plain.OpenMs + plain.ScrollMs + plain.DragMs));
  return 0;
}
