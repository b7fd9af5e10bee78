#pragma once
// The record operations a module window offers to the main window's tool bar commands (new,
// edit, delete, save, print, preview). A window without them ignores the commands.

class IRecordCommands {
public:
  virtual ~IRecordCommands() = default;
  virtual void Insertrecord() {}
  virtual void Editrecord() {}
  virtual void Deleterecord() {}
  virtual void Saverecord() {}
  virtual void PrintRecord(bool preview) {}
};
