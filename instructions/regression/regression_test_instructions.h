// The instructions that test, restrict and summarise the last regression, and their
// neighbours that build data matrices and starting values.
#pragma once

namespace zota {

void CdfInstruction();
void ExcludeInstruction();
void TestInstruction();
void RestrictInstruction();
void MRestrictInstruction();
void SummarizeInstruction();
void MakeInstruction();
void InitialInstruction();

}  // namespace zota
