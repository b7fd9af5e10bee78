#pragma once
// Data components stored with a report definition: a query, a table, a memory table or a
// database connection that the report itself holds, with the properties that make it up again
// when the definition is loaded. The engine knows them only through this interface; the classes
// are registered by name by the program, so a definition naming a class the program does not
// register is refused when it is loaded.
//
//   tl::report::RegisterDataComponentClass("TMyQuery", [] { return std::make_unique<TMyQuery>(); });
//   report.AddDataComponent(std::make_unique<TMyQuery>()).Name = "qryOmzet";
//
// A component's data set is reached in the report under the component's name (as DataSets).
// Before every run each component is asked to prepare (copy its parameters, open).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TDataSet;

namespace tl::report {

class TReport;

// One stored item of a component's collection (query parameters, field definitions).
using TDataItemValues = std::vector<std::pair<std::string, std::string>>;

class TReportDataComponent {
public:
  virtual ~TReportDataComponent();

  // The component's name in the report (and the name its data set is reached by).
  const std::string &Name() const { return FName; }
  virtual void SetName(const std::string &name) { FName = name; }
  // The registered class name written into the definition.
  virtual std::string ClassName() const = 0;
  // The data set that bands and expressions read; nullptr for a connection.
  virtual TDataSet *DataSet() { return nullptr; }

  // Stored properties in writing order, each as text.
  virtual std::vector<std::pair<std::string, std::string>> StoredProperties() const = 0;
  // Reads one stored property back; an unknown name is ignored.
  virtual void ReadProperty(const std::string &name, const std::string &value) = 0;
  // Stored collections by name, each a list of items.
  virtual std::map<std::string, std::vector<TDataItemValues>> StoredCollections() const { return {}; }
  virtual void ReadCollectionItem(const std::string &collection, const TDataItemValues &values) {}
  // Once every property and item was read.
  virtual void Loaded(TReport &report) {}
  // Before every run of the report.
  virtual void BeforeRun(TReport &report) {}

private:
  std::string FName;
};

using TDataComponentFactory = std::function<std::unique_ptr<TReportDataComponent>()>;
// Classes by name (case-insensitive); registering a name again replaces its factory.
void RegisterDataComponentClass(const std::string &className, TDataComponentFactory factory);
// nullptr when no class of that name is registered.
std::unique_ptr<TReportDataComponent> CreateDataComponent(const std::string &className);
std::vector<std::string> RegisteredDataComponentClasses();

} // namespace tl::report
