#pragma once
// Short access paths into the table grids for the payroll and report windows. In this grid
// layer the table view holds its own data binding and rows, so the view stands for its data
// controller and its view data, and the grid control is the site of a view it shows.

class TcxGrid;
class TcxGridTableView;
class TWinControl;

class TcxGridViewSupport {
public:
  // The view of the grid's active level; none without an active level.
  static TcxGridTableView *GetTableView(TcxGrid *grid);
  static TWinControl *GetSite(TcxGrid *grid);
  // The control that shows the view; none while the view is not shown yet.
  static TWinControl *GetSite(TcxGridTableView *view);
};

class TcxGridDataSupport {
public:
  static TcxGridTableView *GetDataController(TcxGridTableView *view);
  static TcxGridTableView *GetViewData(TcxGrid *grid);
  static TcxGridTableView *GetViewData(TcxGridTableView *view);
};
