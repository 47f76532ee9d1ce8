// BOOT: an integer series of entry numbers drawn at random, for bootstrapping.
#pragma once

namespace zota {

void BootInstruction();

}  // namespace zota
