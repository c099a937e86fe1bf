#pragma once
// The rules of the export folder browser without a window: the name typed
// for a new folder (outside input: it must name one folder inside the one
// selected, never a path), where that folder goes, and its creation with
// the browser's messages (through the prompt).
#include <string>

// True for the root of a file system ("/"; on a drive-lettered system also
// "C:\"), under which a new folder's path takes no second separator.
bool isDriveRoot(const std::string& path);

// The name typed into Create New Folder, trimmed of white space at both
// ends into `*name`. Empty when it names a folder, else the message that
// keeps the dialog open: "." and ".." (and an empty name) are string 597,
// a name holding any of `<>:/\|*?` string 600.
std::string validateFolderName(const std::string& typed, std::string* name);

// The path of folder `name` inside `selection`.
std::string newFolderPath(const std::string& selection, const std::string& name);

// The New Folder button over the folder selected: the selection must still
// be a folder (else string 602 or 604 is told and nothing is made); then
// folder `name` (validated) is made inside it, one level, or found there
// already. The new folder's path into `*made` and true; false when nothing
// is to be selected (string 605 told when the folder could not be made).
bool makeExportFolder(const std::string& selection, const std::string& name, std::string* made);

// The folder typed into the browser's field is taken only when it is one;
// else string 607 ("Invalid Folder Name <...>") is told and the browser
// stays open.
bool acceptTypedFolder(const std::string& typed);
