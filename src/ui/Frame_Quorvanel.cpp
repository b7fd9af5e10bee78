#include "ui/Frame_Quorvanel.h"

#include "db/UniQv.h"
#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/controls/DBSearchGrid.h"

TL_IMPLEMENT_FORM(TFrame_Quorvanel, TFrmQuorvanel)
TL_FORM_RESOURCE(TFrame_Quorvanel, Frame_Quorvanel)

void TFrame_Quorvanel::BindComponents() {
  Bind(Pnl_Filter, "Pnl_Filter");
  Bind(Pnl_FilterHeader, "Pnl_FilterHeader");
  Bind(Cbx_Filter, "Cbx_Filter");
  Bind(Cbx_AllFilter, "Cbx_AllFilter");
  Bind(DBS_Filter, "DBS_Filter");
  // Whole rows, several of them, the choice shown when the grid has no focus.
  DBS_Filter->SetOptions((DBS_Filter->Options() | dgRowSelect | dgMultiSelect | dgAlwaysShowSelection |
                          dgColumnResize) &
                         ~static_cast<TDBGridOptions>(dgEditing));
}

void TFrame_Quorvanel::CreateFilterQuery(const std::string &DatabaseName, const std::string &SessionName,
                                         const std::string &SQL) {
  if (FilterSource) {
    SetFilterDataSource(nullptr);
    delete FilterSource;
    FilterSource = nullptr;
  }
  delete FilterQuery;
  FilterQuery = new TUniQvQuery(this);
  FilterQuery->SetDatabaseName(DatabaseName);
  FilterQuery->SetSessionName(SessionName);
  FilterQuery->SQL()->Add(SQL);
  FilterSource = new TDataSource(this);
  FilterSource->SetDataSet(FilterQuery);
  SetFilterDataSource(FilterSource);
}

void TFrame_Quorvanel::AddFilterSQL(const std::string &Line) {
  if (FilterQuery) FilterQuery->SQL()->Add(Line);
}

void TFrame_Quorvanel::AddFilterColumn(const std::string &Title, const std::string &FieldName, int Width) {
  TColumn *column = DBS_Filter->Columns()->Add();
  column->Title()->SetCaption(Title);
  column->SetFieldName(FieldName);
  column->SetWidth(Width);
}

void TFrame_Quorvanel::SetFilterDataSource(TDataSource *Source) { DBS_Filter->SetDataSource(Source); }
