#pragma once
// The form-hosting functions the program exports by name for an outside host module (see
// FormHostingExports.cpp). The program itself never calls them.

extern "C" {
void *Admin_CreateForm(const char *className, void *unused);
void Admin_CloseForm(const char *className);
void Admin_ShowForm(const char *className);
void Admin_GetCaption(const char *className, char *caption, int size);
void Admin_GetFormSize(const char *className, int *height, int *width);
void Admin_Attributeeditor();
void Admin_Artikelen();
void Admin_OpenBtwTarief();
void Admin_OpenGrootboek();
void Admin_OpenDagboek();
void Admin_New();
void Admin_Edit();
void Admin_Delete();
void Admin_Save();
void Admin_Print();
}

// Keeps the exports in the program: referenced from the main window's tool entries.
using TExportedFunction = void (*)();
extern const TExportedFunction kFormHostingExports[];
