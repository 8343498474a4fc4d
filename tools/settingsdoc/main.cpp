// settingsdoc: the manual's reference tables (docs/reference/), each in a page
// of its own: the plug-in's settings, made from the plug-in's own settings
// table (name, default, range) and the words below (unit, what it does); the
// window's keys, made from the window's key table; the sim_ commands, made
// from the rows the commands are added with; and the telemetry's columns,
// made from the header the recorder writes and the words below.
//   settingsdoc              prints the tables
//   settingsdoc --check DIR  exit 1 unless DIR's pages hold the tables printed
//   settingsdoc --write DIR  puts each table into its page of DIR between its markers
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sim/app/ScriptCommands.h"
#include "sim/window/KeyTable.h"
#include "sim/workbench/Telemetry.h"
#include "src/settings/SettingsTable.h"

namespace {

// Each page holds a begin line and an end line, and the rows between them are what --write
// replaces and --check compares. The begin marker is found by exact text, so a page whose marker
// text differs from this has no table as far as this tool is concerned.
constexpr std::string_view kBegin =
	"<!-- The rows below are written by tools/settingsdoc from src/settings/SettingsTable.h: "
	"cmake --build --preset debug --target settings-doc -->";
// The end marker is searched for only after the begin line's newline, so the same text earlier in
// the page does not count.
constexpr std::string_view kEnd = "<!-- end of the settings table -->";
constexpr std::string_view kKeysBegin =
	"<!-- The rows below are written by tools/settingsdoc from sim/window/KeyTable.h: "
	"cmake --build --preset debug --target settings-doc -->";
constexpr std::string_view kKeysEnd = "<!-- end of the table of keys -->";
constexpr std::string_view kCommandsBegin =
	"<!-- The rows below are written by tools/settingsdoc from the sim_ commands' own rows of help: "
	"cmake --build --preset debug --target settings-doc -->";
constexpr std::string_view kCommandsEnd = "<!-- end of the table of sim_ commands -->";
constexpr std::string_view kColumnsBegin =
	"<!-- The rows below are written by tools/settingsdoc from the telemetry's header (sim/workbench/Telemetry.cpp): "
	"cmake --build --preset debug --target settings-doc -->";
constexpr std::string_view kColumnsEnd = "<!-- end of the table of telemetry columns -->";

// What the plug-in's table does not say. A family is one row for settings
// named KEY followed by a number.
struct Words {
	// The setting name this row belongs to, or, for a family, the prefix its members share before
	// their digits.
	const char* key;
	// Unit cell text; it is empty for on/off settings, which then get an empty unit cell.
	const char* unit;
	// Copied into the last column as it is, without the bar escaping that cell applies elsewhere.
	const char* what;
	// When true, isMember matches KEY followed by one or more digits instead of KEY alone, and
	// adjacent matching settings share one row.
	bool family = false;
};

// clang-format off
const Words kWords[] = {
	{"brantel_plugin_enabled", "", "Switches the plug-in on. Off, the game gets its own values back (top speed 2300, "
		"boost ×1, gravity 650 down, rotation up to 5.5 rad/s, car scale 1) and nothing below changes how the car "
		"drives; the button that removes the balls still works."},
	{"brantel_max_speed", "uu/s", "The game's top speed."},
	{"brantel_infinite_speed_enabled", "", "No top speed at all (the game's top speed becomes `inf`)."},
	{"brantel_boost_acceleration", "×", "The boost's strength, a factor on the game's boost acceleration."},
	{"brantel_gravity", "uu/s²", "The gravity's strength."},
	{"brantel_gravity_inverted_enabled", "", "On, the gravity pulls down, as in the game; off, it pulls up."},
	{"brantel_gravity_dynamic_enabled", "", "The gravity grows the longer the car is in the air: 650 and the "
		"multiplier below for every tick off the ground, back to 650 on landing. Meanwhile the gravity setting "
		"is not used."},
	{"brantel_dynamic_gravity_multiplier", "uu/s² a tick", "What dynamic gravity adds for every tick (1/120 s) "
		"the car is in the air."},
	{"brantel_torque_addition", "torque units", "Extra turning torque on the ground, towards where the yaw input "
		"(the steering) points: in full from the torque progression limit up, in proportion to the speed below "
		"it, the other way round while braking or reversing. 0 adds none."},
	{"brantel_torque_progression_limit", "uu/s", "The speed from which the extra torque is added in full."},
	{"brantel_max_angular_speed", "rad/s", "The car's fastest rotation."},
	{"brantel_base_speed_multiplier", "×", "Extra acceleration without boost, on the ground, while the throttle "
		"pushes the way the car moves: every tick the velocity is multiplied by up to 1 + (m − 1) × t / 10 at "
		"rest, t the throttle's size (0 to 1), less as the speed nears the base speed limit, nothing from it "
		"on. Below 1 it holds the car back."},
	{"brantel_base_speed_limit", "uu/s", "The speed at which the extra acceleration has faded out."},
	{"brantel_infinite_base_speed_limit_enabled", "", "The extra acceleration does not fade: the velocity is "
		"multiplied by 1 + (m − 1) × t every tick it applies, whatever the speed."},
	{"brantel_braking_force_multiplier", "×", "Stronger brakes on the ground: while the throttle works against the "
		"motion, the velocity is divided by 1 + (b − 1) × t every tick, t the throttle's size (0 to 1)."},
	{"brantel_car_scale", "×", "The car's size; the car respawns where it is to take it."},
	{"brantel_auto_acceleration", "uu/s", "Cruise: above 0, a press of boost (on its release) switches cruising "
		"on or off, and while it is on the car is held at exactly this speed on the ground, whichever way it "
		"moves. 0 switches cruising off."},
	{"brantel_auto_acceleration_fly_mode_enabled", "", "Cruise in the air too: the car flies along its nose at "
		"the cruise speed."},
	{"brantel_auto_acceleration_keyboard_mouse_enabled", "", "Cruise in the air for keyboard and mouse: with fly "
		"mode, boost and jump together switch it, boost raises and jump lowers the cruise speed; without fly "
		"mode nothing changes in the air."},
	{"brantel_auto_acceleration_addition_subtraction", "uu/s a tick", "While cruising, the throttle raises (forward) "
		"or lowers (back) the cruise speed by this every tick it is held. 0 keeps the cruise speed as set."},
	{"brantel_speedgui_enable", "", "Shows the speedometer over the game view, with the gear."},
	{"brantel_speedgui_horizontal", "pixels", "The speedometer's left edge, from the left of the view."},
	{"brantel_speedgui_vertical", "pixels", "The speedometer's top edge, from the top of the view."},
	{"brantel_speedgui_scale", "×", "The speedometer's size."},
	{"brantel_manual_transmission_", "uu/s", "Manual transmission: the top speeds of gears 1 to 8, which are "
		"also those of reverse gears R1 to R8. Gear 1's above 0 switches it on; the first 0 ends the gears. E "
		"or the pad's up shifts up, Q or the pad's down shifts down, through neutral (which holds the car) into "
		"reverse. In a gear the throttle gives extra speed (scaled by the base speed multiplier) that fades out "
		"towards the gear's top speed. Changing any of them puts the car back in gear 1.", true},
	{"E", "key name", "The key that shifts up. The plug-in looks the key up from this name at start."},
	{"Q", "key name", "The key that shifts down, looked up the same way."},
	{"XboxTypeS_DPad_Down", "key name", "The pad's button that shifts down, looked up the same way."},
	{"XboxTypeS_DPad_Up", "key name", "The pad's button that shifts up, looked up the same way."},
	{"brantel_destroy_balls_always", "", "While the plug-in is on, removes every ball of an offline game, at once "
		"and whenever the game adds one."},
};
// clang-format on

bool isMember(std::string_view name, const Words& words) {
	const std::string_view key = words.key;
	if (!words.family) {
		return name == key;
	}
	// A family member must be longer than the prefix and start with it, so with the key
	// brantel_manual_transmission_ the bare prefix itself fails here.
	if (name.size() <= key.size() || name.substr(0, key.size()) != key) {
		return false;
	}
	// Everything after the prefix must be a digit: brantel_manual_transmission_3 matches,
	// brantel_manual_transmission_3a does not.
	for (const char c : name.substr(key.size())) {
		if (c < '0' || c > '9') {
			return false;
		}
	}
	return true;
}

std::string shortest(double value) {
	char text[32];
	// %g keeps at most six significant digits and drops trailing zeros: 2300.0 prints 2300, 0.5
	// prints 0.5 and 10000000 prints 1e+07.
	std::snprintf(text, sizeof text, "%g", value);
	return text;
}

std::string defaultOf(const Setting& setting) {
	const std::string text = setting.defaultText;
	// The default is held as text, and the type decides how it is shown.
	switch (setting.type) {
	case SettingType::Bool:
		// Any text other than exactly 1 is shown as off.
		return text == "1" ? "1 (on)" : "0 (off)";
	case SettingType::Float:
		// Parsed and reprinted, so 650.000000 reads 650; text that strtod cannot read comes out as
		// 0.
		return shortest(std::strtod(text.c_str(), nullptr));
	case SettingType::Int:
		return text;
	case SettingType::Text:
		return "`" + text + "`";
	}
	// Reached only for a type value outside the four cases above, which is shown unchanged.
	return text;
}

std::string rangeOf(const Setting& setting) {
	// On/off and key-name settings get a fixed range cell whatever their bounds hold.
	if (setting.type == SettingType::Bool) {
		return "0 or 1";
	}
	if (setting.type == SettingType::Text) {
		return "a key's name";
	}
	// With both bounds, for example 0 and 5.5, the cell reads 0 … 5.5; one bound gives "or more"
	// or "up to", and none gives "any".
	if (setting.min.present && setting.max.present) {
		return shortest(setting.min.value) + " … " + shortest(setting.max.value);
	}
	if (setting.min.present) {
		return shortest(setting.min.value) + " or more";
	}
	if (setting.max.present) {
		return "up to " + shortest(setting.max.value);
	}
	return "any";
}

// The rows of the table, or the reason there are none: a setting without
// words, or words for no setting.
std::optional<std::string> table(std::string& error) {
	// One table row: the Words it uses, the first and last setting names it covers (equal unless a
	// family merged several), and its default and range cells.
	struct Row {
		const Words* words;
		std::string first, last, defaults, range;
	};
	std::vector<Row> rows;
	// Each Words entry some setting matched, repeats included, for the check after the loop that
	// no entry is left over.
	std::vector<const Words*> used;
	for (const Setting& setting : kSettings) {
		const Words* words = nullptr;
		// Every entry is tried without stopping, so if two match the same name, the later one in
		// kWords wins.
		for (const Words& w : kWords) {
			if (isMember(setting.name, w)) {
				words = &w;
			}
		}
		// A setting without words stops the whole table, and main prints this error.
		if (words == nullptr) {
			error = std::string("the setting ") + setting.name + " has no unit and words in tools/settingsdoc/main.cpp";
			return std::nullopt;
		}
		used.push_back(words);
		const std::string defaults = defaultOf(setting), range = rangeOf(setting);
		// A family member right after another member of the same family joins that row; members
		// that are not adjacent in kSettings start a new row.
		if (words->family && !rows.empty() && rows.back().words == words) {
			// A merged row shows a single default and range, so every member must format to the
			// same text for both.
			if (rows.back().defaults != defaults || rows.back().range != range) {
				error = std::string("the settings of ") + words->key + "… differ in default or range";
				return std::nullopt;
			}
			rows.back().last = setting.name;
			continue;
		}
		rows.push_back({words, setting.name, setting.name, defaults, range});
	}
	// Any entry that no setting matched is reported, so words cannot outlive the setting they
	// describe.
	for (const Words& w : kWords) {
		bool found = false;
		for (const Words* u : used) {
			found = found || u == &w;
		}
		if (!found) {
			error = std::string("tools/settingsdoc/main.cpp has words for ") + w.key + ", which is no setting";
			return std::nullopt;
		}
	}
	std::string out;
	// The header and separator lines belong to the returned text, so they are compared and
	// rewritten along with the rows.
	out += "| setting | default | range | unit | what it does |\n";
	out += "|---|---|---|---|---|\n";
	for (const Row& row : rows) {
		std::string name = "`" + row.first + "`";
		if (row.last != row.first) {
			// A merged family shows the first full name and only the last one's digits, for
			// example `brantel_manual_transmission_1` … `8`.
			name += " … `" + row.last.substr(std::string_view(row.words->key).size()) + "`";
		}
		out += "| " + name + " | " + row.defaults + " | " + row.range + " | " + row.words->unit + " | "
			+ row.words->what + " |\n";
	}
	return out;
}

// A table cell: a bar inside it would start another.
std::string cell(std::string_view text) {
	std::string out;
	for (const char c : text) {
		// Markdown tables split cells on a bar, so each bar gets a backslash before it; every
		// other character passes through.
		if (c == '|') {
			out += "\\|";
		} else {
			out += c;
		}
	}
	return out;
}

// What the telemetry's header does not say: the columns a row of the table
// stands for, in the header's order, with their unit and meaning.
struct ColumnWords {
	// The header columns this row covers; they must come next in the header, in this order.
	std::vector<const char*> columns;
	const char* unit;
	// Passed through cell before printing, unlike the unit.
	const char* what;
};

// clang-format off
const ColumnWords kColumnWords[] = {
	{{"time"}, "s", "since the recording started, at the end of the tick (the first row is 0.008333)"},
	{{"x", "y", "z"}, "uu", "the car's location (`z` is the height; the floor is 0)"},
	{{"vx", "vy", "vz"}, "uu/s", "the car's velocity"},
	{{"speed"}, "uu/s", "the length of the velocity"},
	{{"forward_speed"}, "uu/s", "the velocity along the car's nose, negative backwards"},
	{{"on_ground"}, "0 or 1", "at least three of the car's wheels touch a surface"},
	{{"throttle", "steer", "pitch", "yaw", "roll"}, "-1 … 1", "the driver's input (sticks and keys, not the car's "
		"rotation)"},
	{{"boost", "jump", "handbrake"}, "0 or 1", "the driver's buttons"},
	{{"gravity"}, "uu/s²", "the game's gravity, negative is down"},
	{{"max_speed"}, "uu/s", "the game's top speed, `inf` when lifted"},
	{{"car_pitch", "car_yaw", "car_roll"}, "rotation units", "the car's rotation"},
	{{"ang_vel_x", "ang_vel_y", "ang_vel_z"}, "rad/s", "the car's angular velocity, world axes"},
	{{"boost_amount"}, "0 … 100", "the boost in the car's tank (`boost` is the button)"},
	{{"wheels"}, "0 … 4", "the car's wheels touching a surface"},
	{{"supersonic"}, "0 or 1", "the car is supersonic"},
	{{"roof_x", "roof_y", "roof_z"}, "unit vector", "the car's up axis in the world (`roof_z` 1 upright on the "
		"floor, -1 on its roof)"},
	{{"quat_w", "quat_x", "quat_y", "quat_z"}, "unit quaternion", "the car's orientation the rotation columns are "
		"read from, so that a replay starts from it exactly; empty while the rotation was set by hand and no tick "
		"has moved the car since"},
	{{"lap"}, "count", "on a track, the lap under way: 0 until gate_0 is first crossed, then 1, 2, ...; empty on "
		"the standard arena"},
	{{"gate"}, "0 … N", "on a track, the gate due next (0: the start and finish line); empty on the standard arena"},
	{{"keys"}, "names", "the keys and pad buttons held in the tick, joined by `+` (`E+XboxTypeS_DPad_Up`), empty "
		"when none"},
};
// clang-format on

// The rows of the table, or the reason there are none: the words above name
// the header's columns in its order, each once, or the two have parted.
std::optional<std::string> columnsTable(std::string& error) {
	std::vector<std::string> header;
	// Splits the header on commas; the last name may carry the line's newline, which is dropped
	// below.
	std::istringstream line(sim::game::Telemetry::header());
	for (std::string name; std::getline(line, name, ',');) {
		if (!name.empty() && name.back() == '\n') {
			name.pop_back();
		}
		header.push_back(name);
	}
	std::string out = "| column | unit | what it is |\n|---|---|---|\n";
	// Index of the header column the next listed name must equal; the words walk the header once,
	// left to right.
	std::size_t next = 0;
	for (const ColumnWords& words : kColumnWords) {
		std::string names;
		for (const char* column : words.columns) {
			// A name out of order, a renamed column or words past the header's end all stop here
			// and report the header's name at that place, for example words for y where the header
			// has z.
			if (next >= header.size() || header[next] != column) {
				error = std::string("tools/settingsdoc/main.cpp has words for the column ") + column
					+ " where the telemetry's header has "
					+ (next < header.size() ? header[next] : std::string("no more columns"));
				return std::nullopt;
			}
			// Names of one row share a cell, as `x`, `y`, `z`.
			names += std::string(names.empty() ? "" : ", ") + "`" + column + "`";
			++next;
		}
		out += "| " + names + " | " + words.unit + " | " + cell(words.what) + " |\n";
	}
	// Header columns left after the last row of words have no description, and the first of them
	// is named.
	if (next != header.size()) {
		error = "the telemetry's column " + header[next] + " has no unit and words in tools/settingsdoc/main.cpp";
		return std::nullopt;
	}
	return out;
}

std::string keysTable() {
	std::string out;
	out += "| key | pad | what it does |\n";
	out += "|---|---|---|\n";
	// Rows keep kKeyTable's order, and every text cell goes through cell.
	for (const sim::render::KeyRow& row : sim::render::kKeyTable) {
		std::string keys = "`" + cell(row.key) + "`";
		// A second key, when there is one, shares the cell after a slash.
		if (!row.otherKey.empty()) {
			keys += " / `" + cell(row.otherKey) + "`";
		}
		out += "| " + keys + " | " + cell(row.pad) + " | " + cell(row.what) + " |\n";
	}
	return out;
}

std::string commandsTable() {
	std::string out;
	out += "| command | console | what it does |\n";
	out += "|---|---|---|\n";
	// The rows are listed in the order rows() gives them.
	const sim::app::CommandTable commands = sim::app::scriptCommands();
	for (const sim::app::CommandRow& row : commands.rows()) {
		std::string command = row.name;
		// The usage, when present, follows the name inside the same code cell.
		if (!row.help.usage.empty()) {
			command += " " + std::string(row.help.usage);
		}
		// The console column reads yes only for Runs::alsoOnConsole and is empty otherwise.
		out += "| `" + cell(command) + "` | " + (row.help.runs == sim::app::Runs::alsoOnConsole ? "yes" : "")
			+ " | " + cell(row.help.what) + " |\n";
	}
	return out;
}

struct Split {
	// The page in three parts: up to and including the begin line, the old rows, and everything
	// from the end marker on.
	std::string before, inside, after;
};

std::optional<Split> splitAtMarkers(const std::string& text, std::string_view beginMark, std::string_view endMark) {
	// Only the first occurrence of the begin marker is used.
	const auto begin = text.find(beginMark);
	if (begin == std::string::npos) {
		return std::nullopt;
	}
	// The rows start on the line after the begin marker, so any text after the marker on its line
	// stays in before.
	const auto from = text.find('\n', begin);
	// Searching from the newline keeps an end marker on the begin line from matching; when there
	// is no newline, from is npos and this find returns npos too.
	const auto end = text.find(endMark, from);
	if (from == std::string::npos || end == std::string::npos) {
		return std::nullopt;
	}
	// before ends with the begin line's newline, inside runs up to the character just before the
	// end marker, and after starts with the marker, so joining the three gives the page back
	// unchanged.
	return Split{text.substr(0, from + 1), text.substr(from + 1, end - from - 1), text.substr(end)};
}

int usage() {
	std::cerr << "usage: settingsdoc [--check DIR | --write DIR]\n";
	// Exit code 2 is for a wrong command line, as it is for a page that cannot be read or written;
	// 1 means a table is missing or differs.
	return 2;
}

// One of the reference's tables: the page of it, its markers and its rows.
struct Table {
	// The name used in messages, such as "the settings table in ...".
	const char* name;
	// The page's file name, joined to the directory from the command line.
	const char* page;
	std::string_view begin, end;
	// The wanted text between the markers, header lines included, ending in a newline.
	std::string rows;
};

// Where FILE's table differs from the one wanted, said for the person who
// has to mend it; empty when they are equal.
std::string difference(const Table& table, const std::string& inside, const std::string& file) {
	// Equal texts need no message; the line-by-line walk below runs only when they differ.
	if (inside == table.rows) {
		return {};
	}
	std::istringstream want(table.rows), have(inside);
	std::string a, b;
	int line = 1;
	// Reads both texts one line at a time, in step, and stops at the first line number where they
	// differ or where one text runs out before the other.
	for (;; ++line) {
		const bool more = static_cast<bool>(std::getline(want, a));
		const bool had = static_cast<bool>(std::getline(have, b));
		// When the wanted rows have ended but the page still has lines, the message says the row
		// should not be there.
		if (!more) {
			a = "(nothing: the table ends before it)";
		}
		if (more != had || a != b) {
			break;
		}
	}
	// Lines are counted from 1 at the table's header line, so row 3 is the first data row.
	return std::string("the ") + table.name + " table in " + file
		+ " is not the code's; rewrite it with: cmake --build --preset debug --target settings-doc\nrow "
		+ std::to_string(line) + " should read:\n" + a + "\n";
}

} // namespace

int main(int argc, char** argv) {
	std::string error;
	// The columns table is built only if the settings table succeeded, so error holds the first
	// failure.
	const std::optional<std::string> rows = table(error);
	const std::optional<std::string> columns = rows ? columnsTable(error) : std::nullopt;
	if (!rows || !columns) {
		std::cerr << "settingsdoc: " << error << "\n";
		return 1;
	}
	const std::vector<Table> tables = {{"settings", "settings.md", kBegin, kEnd, *rows},
		{"keys", "keys.md", kKeysBegin, kKeysEnd, keysTable()},
		{"commands", "commands.md", kCommandsBegin, kCommandsEnd, commandsTable()},
		{"telemetry columns", "telemetry.md", kColumnsBegin, kColumnsEnd, *columns}};
	// With no arguments, each table is printed between its markers, as it would appear in its
	// page.
	if (argc == 1) {
		for (const Table& t : tables) {
			std::cout << t.begin << "\n" << t.rows << t.end << "\n";
		}
		return 0;
	}
	if (argc != 3) {
		return usage();
	}
	// The mode comes first and the directory second; any other count or mode gets the usage
	// message.
	const std::string mode = argv[1], dir = argv[2];
	if (mode != "--check" && mode != "--write") {
		return usage();
	}
	int result = 0;
	for (const Table& t : tables) {
		const std::string file = dir + "/" + t.page;
		// Read as binary so that line endings are compared and written back exactly as they are.
		std::ifstream in(file, std::ios::binary);
		std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		// An unopened file reads as empty, so the open state is checked after reading; a failed or
		// partial read stops everything with 2.
		if (!in.is_open() || (!in.good() && !in.eof())) {
			std::cerr << "settingsdoc: cannot read " << file << "\n";
			return 2;
		}
		// A page without both markers is an error in either mode, since there is nowhere to
		// compare or write the rows.
		const std::optional<Split> split = splitAtMarkers(text, t.begin, t.end);
		if (!split) {
			std::cerr << "settingsdoc: " << file << " has no " << t.name << " table between the lines\n"
					  << t.begin << "\n"
					  << t.end << "\n";
			return 1;
		}
		// --check goes on through every page so that each differing table is reported, then exits
		// 1.
		if (mode == "--check") {
			if (const std::string why = difference(t, split->inside, file); !why.empty()) {
				std::cerr << "settingsdoc: " << why;
				result = 1;
			}
			continue;
		}
		if (split->inside == t.rows) {
			continue; // left as it is, so that its time says when it last changed
		}
		// The whole page is rewritten, but only the part between the markers changes.
		std::ofstream out(file, std::ios::binary | std::ios::trunc);
		out << split->before + t.rows + split->after;
		out.close();
		// Checked after close so that a failure while flushing is caught too.
		if (!out) {
			std::cerr << "settingsdoc: cannot write " << file << "\n";
			return 2;
		}
	}
	// 0 when every page matched or was written; with --check, 1 if any table differed.
	return result;
}
