/*
 * Turns the service's numeric codes into text: operation numbers into operation names, and
 * trunked-system type and flavor numbers into labels. Each lookup is a fixed table indexed by the
 * number. A range check returns an empty string for anything outside the table.
 */
#include "webimport/rr_operations.h"

namespace jov {

QString rr_operation_name(int n)
{
    // Entries must stay in the same order as RROperation, because the enum value is used directly
    // as the index. The array size is tied to RROperationCount.
    static const char *const names[RROperationCount] = {
        "getTrsTalkgroups", "getTrsTalkgroupCats", "getTrsDetails",          "getTrsBySysid",
        "getTrsSites",      "getStatesByList",     "getCountiesByList",      "getTag",
        "getMode",          "getTrsType",          "getTrsFlavor",           "getTrsVoice",
        "getCountryList",   "getCountryInfo",      "getStateInfo",           "getCountyInfo",
        "getAgencyInfo",    "getSubcatFreqs",      "searchCountyFreq",       "searchStateFreq",
        "searchMetroFreq",  "getCountyFreqsByTag", "getAgencyFreqsByTag",    "getMetroArea",
        "getZipcodeInfo",   "fccGetCallsign",      "fccGetRadioServiceCode", "fccGetProxCallsigns",
        "getUserData",
    };
    if (n < 0 || n >= RROperationCount)
        return QString();
    return QString::fromLatin1(names[n]);
}

QString SystemTypeNames::name(int type)
{
    // Types 0 to 10 index this table, with 0 and 1 both giving the same label. 90 and 91 are
    // handled separately below, and every other number gives an empty string.
    static const char *const names[] = {"Motorola",   "Motorola", "Edacs",       "LTR",
                                        "MPT-1327",   "TETRA",    "Midland CMS", "OpenSky",
                                        "Project 25", "iDEN",     "SmarTrunk"};
    if (type >= 0 && type <= 10)
        return QString::fromLatin1(names[type]);
    if (type == 90)
        return QStringLiteral("Other");
    if (type == 91)
        return QStringLiteral("Unknown");
    return QString();
}

QString SystemFlavorNames::name(int flavor)
{
    static const char *const names[] = {
        "-",                 // 0
        "Type I",            // 1
        "Type II",           // 2
        "Type IIi",          // 3
        "Type II SmartZone", // 4
        "Type II SmartZone Omnilinx",
        "Standard",        // 6
        "Standard w/ESK",  // 7
        "Networked",       // 8
        "Networked w/ESK", // 9
        "Narrowband",      // 10
        "Narrowband",      // 11
        "Standard",        // 12
        "Multinet",        // 13
        "Passport",        // 14
        "Standard and Passport",
        "Standard",
        "Standard",
        "Standard",
        "Standard",
        "Standard",
        "Standard",         // 16..21
        "Scat",             // 22
        "Type II",          // 23
        "Type II Smartnet", // 24
        "Standard",
        "Standard",
        "Standard", // 25..27
        "Unknown",
        "Unknown", // 28, 29
    };
    // Fails the build if an entry is added or removed, which keeps the table in step with the
    // range check below. Several numbers share one label, such as Standard.
    static_assert(sizeof(names) / sizeof(names[0]) == 30);
    if (flavor < 0 || flavor >= 30)
        return QString();
    return QString::fromLatin1(names[flavor]);
}

} // namespace jov
