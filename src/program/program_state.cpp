/*
 * Takes the year from an index file name and resets the search mode.
 */
#include "program/program_state.h"

#include "text/text_ops.h"

namespace zok {

// Positions count from 1: ZOK1995 gives 1995.
Text255 IndexYear(const ProgramState& s) { return SubText(s.CurrentIndexName, 4, 4); }

void ClearModes(ProgramState& s) {
  s.KindChosen = s.TopicMode = s.StringMode = s.ToFile = s.RepeatTopic = s.AppendReport = false;
}

}  // namespace zok
