#pragma once
// TDMProjectSpaces: the space tree of a project (or of a template), its elements (the questions
// an inspection of the space asks), templates of space trees and the control rooms of a work
// order. Every operation that writes more than one row runs in one transaction.

#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"

class TDataSource;
class TUniQvQuery;

TL_DECLARE_EXCEPTION(ESpaceTreeError, Exception)

class TDMProjectSpaces : public TDMQuorvanel {
  TL_CLASS(TDMProjectSpaces, TDMQuorvanel)
public:
  explicit TDMProjectSpaces(TComponent *owner = nullptr);

  TUniQvQuery *qryRoom = nullptr, *qryTemplates = nullptr, *qryTemplateRooms = nullptr,
              *qryProject_Elementen = nullptr, *qryDescBuildingType = nullptr;
  TDataSource *dsSpaces = nullptr, *dsTemplates = nullptr, *dsTemplateRooms = nullptr, *dsProject_Elementen = nullptr;

  // The tree shown: a project's spaces (project type 0, its REL_ID) or a template's (1, RMS_ID).
  void OpenTree(int relId);
  void OpenTemplateTree(int templateId);
  void OpenElements(int rmId);

  int InsertSpace(int Parent, const std::string &Name, int Level, const std::string &Code, int ProjectType,
                  int ProjectId, const std::string &Grouping, int Kind);
  void UpdateSpace(int rmId, const std::string &Name, int Kind, const std::string &Grouping, const std::string &Code,
                   int Level);
  // The space and its descendants, parents before children.
  static std::vector<int> Subtree(int rmId);
  // Deletes the space with its subtree (their elements stay).
  void DeleteSpace(int rmId);
  // Makes the space a child of the new parent; a move into its own subtree is refused.
  void MoveSpace(int rmId, int newParent);
  // Copies the space with its subtree (as it stands now) under the parent; the id of the copy.
  int CopySpace(int source, int parent, int projectType, int projectId);
  // Saves the subtree as a new template; its RMS_ID.
  int SaveAsTemplate(int rmId, const std::string &name);
  // Copies a template node with its subtree under the project's space (0: at the top) and gives
  // the building the building type of the last copied space's kind.
  void InsertTemplate(int templateNode, int parent, int relId);
  void DeleteTemplate(int templateId);
  void RenameTemplate(int templateId, const std::string &name);
  // Every space of the project with a kind gets the questions of its kind as elements; existing
  // elements are refreshed from their definitions.
  void FillAllElements(int relId);
  int InsertElement(int rmId);
  void DeleteElement(int peId);
  // The building row of a project relation: its number and building type (-1 when none).
  static int ProjectNumberOf(int relId);
  static int BuildingTypeOf(int relId);
  static void SetBuildingType(int relId, int buildingType);

private:
  int CopyTree(int source, int parent, int projectType, int projectId, int *lastKind);
};
