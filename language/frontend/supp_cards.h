// Supplementary cards: the "#" lines after an instruction that carry its further input
// (a regressor list, one card per equation, ...), read live from program text or from the
// card blocks the block compiler left in program code, and the CARDS line that stands for
// a series of template cards while a LIST is in force.
#pragma once

#include <cstdint>

#include "base/textsource.h"
#include "base/types.h"
#include "language/code/interpreter_state.h"

namespace zota {

class ECoding;

// Tests handed to a compiled source: does its next word start a card block?
LOGICAL IsSuppCardOnly(long code);
LOGICAL IsSuppOrCARDSCard(long code);

// Reads a card as a list of values of type's element type: n values (0: as many as the
// card holds). Returns a temporary array of 8-byte elements (16 for COMPLEX and LABEL),
// an absent value being 0; count (may be null) receives the number read. Unless noCheck,
// fewer than n values is error 703 and more is warning 703.
void* SuppCardStandard(ETYPECODE type, long n, long* count, LOGICAL noCheck);
// A card of values of type with ranges "a TO b" expanded; flag goes to the expansion.
int64_t* SuppCardList(ETYPECODE type, long n, long* count, LOGICAL flag);
// Reads card cardNumber (0 the first) of the instruction against a zero-terminated template
// of types: one entry of values and types per field, two for a start/end pair field.
// REAL, COMPLEX and LABEL values are the addresses of temporary datums.
void SuppCardTemplate(long cardNumber, const ETYPECODE* templ, int64_t* values,
                      ETYPECODE* types);
// One field of a live card: "*" is 0; otherwise the result type of the field's value, the
// value on top of the evaluation stack.
ETYPECODE SuppCardSingleField(ETYPECODE type, TextSource& source);
// Compiles one card field into code: "*" is a word 0, anything else its expression block.
void SuppCodeSingleField(ECoding* code, ETYPECODE type, TextSource& source);

// The CARDS substitution (used by LIST and the reset).
void CardsStateReset();

// The list in force (ListIndex, ListValues, ListLength): language/code/interpreter_state.h.
// The reset's part: no list, no CARDS code.
void ListStateReset();

}  // namespace zota
