// Where the game's files are: which folders the data files are read from and which folder
// the scorecard, the screen-save file and the screenshots are written to.
#pragma once

#include <map>
#include <string>
#include <vector>

// What the choice depends on, gathered from the command line, the process and the environment
// (by FolderFacts) or written out by a test.
struct FolderFacts {
  std::string dataDir, saveDir;  // --data-dir, --save-dir; empty when not given
  std::string currentDir;        // absolute
  std::string programPath;       // the executable's real path; empty when unknown
  // The player's folder for programs' files (PlayerFilesFolder); empty when there is none.
  std::string playerFiles;
};

struct Folders {
  std::vector<std::string> searched;             // the data folders, in the order looked in
  std::map<std::string, std::string> dataPaths;  // each data file found: where
  std::vector<std::string> missing;              // the data files found nowhere
  std::string save;                              // empty: the current folder
  std::string saveNote;  // why the save folder is not where the data are; empty when it is
};

// The data files the game reads.
const std::vector<std::string>& DataFileNames();

// The data files are looked for in --data-dir alone when it is given, else in the current
// folder and then in the installed data folder (../share/PACKAGE beside the program's real
// folder; on Windows the program's own folder). They are written to --save-dir; else to the current
// folder when the data came from there and the player may write to it, and it is not the installed
// data folder; else to $XDG_DATA_HOME/PACKAGE (~/.local/share/PACKAGE), with saveNote saying why
// when the data came from the current folder. Throws UsageError when --data-dir is not a folder or
// holds none of the data files, and std::runtime_error when no save folder can be named.
Folders FindFolders(const FolderFacts& facts);
FolderFacts FolderFactsOf(const std::string& dataDir, const std::string& saveDir);

// Makes the save folder and its missing parents; throws std::runtime_error naming the folder
// and the reason when it cannot be made or written to. A current folder the game cannot write
// to is left to the game, which says so on its screen when it writes.
void PrepareSaveFolder(const Folders& folders);

// One line naming every missing data file and every folder looked in; empty when none is
// missing.
std::string MissingDataLine(const Folders& folders);
