#pragma once

class TBasicMemo;
class TBlockStructure;

// Folding by the program's blocks: a fold margin on the control, and the
// document's fold levels set from the block structure (a line that opens a
// block is a fold header; the lines inside are one level deeper).
namespace blockfolding {

// Shows or hides the fold margin.
void enable(TBasicMemo& memo, bool on);
// Sets the fold level of every line; lines beyond the structure get level 0.
void apply(TBasicMemo& memo, const TBlockStructure& structure);
// The level and header flag of a line as the control holds them.
int levelOf(const TBasicMemo& memo, int line);
bool isHeader(const TBasicMemo& memo, int line);

} // namespace blockfolding
