#pragma once

#include "webimport/rr_records.h"

#include <pugixml.hpp>

namespace jov {

// Fill records from a reply's result node (a structure or an array of structures). Fields are
// read by child name; a missing child leaves its field at zero or empty, a null list gives an
// empty list. Every reader replaces its target completely.
void read_user(const pugi::xml_node &n, RRUser &out);
void read_tags(const pugi::xml_node &n, QList<RRTag> &out);
void read_modes(const pugi::xml_node &n, QList<RRMode> &out);
void read_system_types(const pugi::xml_node &n, QList<RRSystemType> &out);
void read_system_flavors(const pugi::xml_node &n, QList<RRSystemFlavor> &out);
void read_system_voices(const pugi::xml_node &n, QList<RRSystemVoice> &out);
void read_states(const pugi::xml_node &n, QList<RRState> &out);
void read_state_info(const pugi::xml_node &n, RRStateInfo &out);
void read_county_info(const pugi::xml_node &n, RRCountyInfo &out);
void read_agency_info(const pugi::xml_node &n, RRAgencyInfo &out);
void read_sites(const pugi::xml_node &n, QList<RRSite> &out);
void read_trs_details(const pugi::xml_node &n, RRTrsDetails &out);
void read_talkgroup_cats(const pugi::xml_node &n, QList<RRTalkgroupCat> &out);
void read_talkgroups(const pugi::xml_node &n, QList<RRTalkgroup> &out);
void read_frequencies(const pugi::xml_node &n, QList<RRFrequency> &out);

// The text as stored where commas are not wanted.
QString replace_commas(QString text);

} // namespace jov
