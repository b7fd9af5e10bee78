#include "ui/controls/cxGridSupport.h"

#include "platform/grid/cxGrid.h"

TcxGridTableView *TcxGridViewSupport::GetTableView(TcxGrid *grid) {
  TcxGridLevel *level = grid ? grid->ActiveLevel() : nullptr;
  return level ? level->GridView() : nullptr;
}

TWinControl *TcxGridViewSupport::GetSite(TcxGrid *grid) { return GetSite(GetTableView(grid)); }

TWinControl *TcxGridViewSupport::GetSite(TcxGridTableView *view) {
  TcxGrid *grid = view ? view->Grid() : nullptr;
  return grid && grid->TableWidget() ? grid : nullptr;
}

TcxGridTableView *TcxGridDataSupport::GetDataController(TcxGridTableView *view) { return view; }

TcxGridTableView *TcxGridDataSupport::GetViewData(TcxGrid *grid) { return GetViewData(TcxGridViewSupport::GetTableView(grid)); }

TcxGridTableView *TcxGridDataSupport::GetViewData(TcxGridTableView *view) { return view; }
