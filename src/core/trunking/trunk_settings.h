#pragma once

#include "core/document.h"

#include <QString>
#include <QStringList>

#include <array>

namespace jov {

constexpr int TrunkTypeCount = 9; // codes "0".."8"

// The type list, in code order (texts exact, trailing blanks included).
const QStringList &trunk_type_texts();
const QStringList &control_channel_texts(); // "Off", "Plan 1".."Plan 4"
const QStringList &end_code_texts();        // "Off - Ignore", "On - Detect"
const QStringList &fleetmap_texts();        // "Custom", "Preset 1".."Preset 16", "None"
const QStringList &edacs_format_texts();    // "AFS", "Decimal"

constexpr int FleetmapCustom = 0;
constexpr int FleetmapNone = 17;

// The eight block size codes of fleet map preset 1..16.
std::array<int, 8> fleetmap_preset(int preset);

// Which settings panel a trunk type shows.
enum class TrunkPanel { None, Motorola, VhfUhf, Edacs, Ltr };
TrunkPanel trunk_panel(int trunkType);

// The controls of the trunk configuration window, as values. They belong to the window, not to a
// bank: showing a bank sets only what its type shows, so the rest keeps the last bank's values.
// A list selection is its position, -1 when nothing is selected.
struct TrunkControls
{
    struct BaseConfig
    {
        QString freq, step, offset;
        bool operator==(const BaseConfig &) const = default;
    };

    int type = -1;
    // Motorola panel
    bool statusBit = false;
    int endCode = -1;
    int controlChannel = -1;
    int fleetmap = -1;
    std::array<QString, 8> blocks;
    // VHF/UHF panel
    bool vhfStatusBit = false;
    int vhfEndCode = -1;
    std::array<BaseConfig, 3> base;
    // EDACS panel
    int edacsFormat = -1;

    bool operator==(const TrunkControls &) const = default;
};

// A fleet map list choice: a preset writes its codes into the block boxes; "Custom", "None" and
// no selection leave them.
void choose_fleetmap(TrunkControls &controls, int position);

// Showing a bank: the type list and the panel controls from the bank's tables. Selecting a type
// stores it in the bank at once, so an empty type becomes "0"; a type outside the list selects
// nothing and stays as it is. Field 5 above 0 is rewritten "1".
void show_trunk_bank(Bank &bank, TrunkControls &controls);

// Storing a bank by its type code: the controls' values, corrected, into the bank's tables. The
// controls take the corrected texts too, and the end code and control channel selections are
// cleared as the window does after storing.
void store_trunk_bank(TrunkControls &controls, Bank &bank);

// The multi-block completion and the cap at 14 of the Type 1 block codes.
void complete_fleet_blocks(std::array<QString, 8> &blocks);

// One VHF/UHF base configuration row as stored for trunk type 4 (UHF) or 5 (VHF).
TrunkControls::BaseConfig stored_base_config(const TrunkControls::BaseConfig &row, int trunkType);

// "Clear This Bank": fields 0..7 of the settings and every parameter cell emptied; the type and
// fields 8 and 9 stay.
void clear_trunk_settings(Bank &bank);

// Copies the trunk tables (type, settings, parameters) of every bank from one memory to another.
void copy_trunk_tables(const Memory &from, Memory &to);

} // namespace jov
