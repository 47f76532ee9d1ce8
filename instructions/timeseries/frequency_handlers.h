// The frequency-domain instructions on complex series, the conversions to and from real
// series, and the time-domain filters FILTER and FMATRIX.
#pragma once

namespace zota {

// The workspace and transforms (frequency_instructions.cpp).
void FrequencyInstruction();
void FftInstruction();
void IftInstruction();
void CClearInstruction();
// Entry-wise arithmetic (complex_arithmetic.cpp).
void CAccumulateInstruction();
void CExpInstruction();
void CLnInstruction();
void CMveInstruction();
void CSqrtInstruction();
void ConjgInstruction();
void CScaleInstruction();
void CSampleInstruction();
void FoldInstruction();
void CUnitInstruction();
void CZerosInstruction();
void CAddInstruction();
void CSubInstruction();
void CMultInstruction();
void CDivideInstruction();
// Windows, tapers, masks and responses (spectral_windows.cpp).
void WindowInstruction();
void TaperInstruction();
void CMaskInstruction();
void TrFuncInstruction();
// Conversions and listing (complex_conversion.cpp).
void RtoCInstruction();
void CtoRInstruction();
void PolarInstruction();
void CXtrInstruction();
void CPrintInstruction();
// Filters (filter_instruction.cpp, fmatrix_instruction.cpp).
void FilterInstruction();
void FMatrixInstruction();

}  // namespace zota
