#pragma once
// The skin lists scanned with fscanf from an open file (the scratch file of
// skin/ScratchFile.h), by the rules and loops of skin/SkinList.h.
//
// The file is read from its current position to the end or to the first line that cannot
// be read in full; the caller keeps ownership of the file and closes it.
#include <cstdio>
#include <functional>
#include <string>

#include "skin/SkinList.h"

// One line as fscanf(f, "%d\t%255s", ...) reads it: fields read, or SKIN_SCAN_END.
int ScanImageLine(FILE* pFile, int& id, char (&name)[SKIN_NAME_MAX + 1]);
// One line as fscanf(f, "%d\t%d\t%d\t%d\t%d", ...) reads it: fields read, or SKIN_SCAN_END.
int ScanPositionLine(FILE* pFile, int (&fields)[SKIN_POSITION_FIELDS]);

// True with the member name of the first image-list line for id.
bool ScanImageList(FILE* pFile, int id, std::string& member);

// The position of the first line for id; see SkinPositionResult for the other outcomes.
SkinPositionResult ScanPositionList(FILE* pFile, int id, const std::function<bool(int)>& isControl,
                                    SkinPosition& position);
