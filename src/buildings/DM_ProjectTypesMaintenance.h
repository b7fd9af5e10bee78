#pragma once
// TdmProjectTypesMaintenance: project types (descriptions "PROJ_TYPE") own space kinds, space
// kinds own their questions (inspection definitions). Types, kinds and questions are made,
// changed, deleted and pasted between parents; a paste merges by name and text, never doubles,
// and runs in one transaction.

#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"

class TDataSource;
class TUniQvQuery;

class TdmProjectTypesMaintenance : public TDMQuorvanel {
  TL_CLASS(TdmProjectTypesMaintenance, TDMQuorvanel)
public:
  explicit TdmProjectTypesMaintenance(TComponent *owner = nullptr);
  TUniQvQuery *qryProjectTypes = nullptr, *qrySpaces = nullptr, *qryElements = nullptr;
  TDataSource *dsProjectTypes = nullptr, *dsSpaces = nullptr, *dsElements = nullptr;

  int NextProjectTypeCode();
  void LoadProjectTypes(int code = -1);
  void ReloadSpaces();
  void ReloadElements();
  int CurrentProjectType() const;
  int CurrentSpaceKind() const;

  bool InsertProjectType(int code, const std::string &description, int category);
  bool UpdateProjectType(int code, const std::string &description, int category);
  bool DeleteProjectType(int code);
  bool ProjectTypeInUse(int code);
  int InsertSpaceKind(const std::string &name, int projectType, double target);
  bool UpdateSpaceKind(int id, const std::string &name, double target);
  bool DeleteSpaceKind(int id);
  bool SpaceKindInUse(int id);
  int InsertDefinition(const std::string &text, int weight, int kind, int answerType);
  bool UpdateDefinition(int id, const std::string &text, int answerType, int weight);
  bool DeleteDefinition(int id);
  bool DefinitionAnswered(int id);
  int FindSpaceKind(int projectType, const std::string &name);
  int FindDefinition(int kind, const std::string &text);
  // Merge the copied project types, space kinds or questions into the target.
  void PasteProjectTypes(int target, const std::vector<int> &codes);
  void PasteSpaceKinds(int target, const std::vector<int> &kinds);
  void PasteDefinitions(int targetKind, const std::vector<int> &definitions);

private:
  void MergeKinds(int target, const std::string &condition, const std::vector<std::pair<std::string, Variant>> &params);
};
