// What plug-ins call on console variables and the console.
#include <cmath>

#include "sim/console/ConsoleLine.h"
#include "sim/host/Host.h"
#include "src/host/wrappers/CVarManagerWrapper.h"
#include "src/host/wrappers/CVarWrapper.h"

using sim::Host;
using sim::trace::Trace;

namespace {
// A variable handle is the address of a ConsoleVariable held by the host; 0 is the null handle.
sim::ConsoleVariable* variableOf(std::uintptr_t address) {
	return reinterpret_cast<sim::ConsoleVariable*>(address);
}

// Names must survive a round trip through a console line and the configuration.
bool validVariableName(const std::string& name) {
	// Refused: empty names, names over 256 bytes, and any name holding a space or other byte up to
	// 0x20, a double quote, a semicolon, a backslash or DEL. "my var" fails on its space; bytes
	// from 0x80 up pass.
	if (name.empty() || name.size() > 256) {
		return false;
	}
	for (unsigned char c : name) {
		if (c <= ' ' || c == '"' || c == ';' || c == '\\' || c == 0x7f) {
			return false;
		}
	}
	return true;
}
} // namespace

std::string CVarWrapper::getCVarName() const {
	return IsNull() ? std::string() : variableOf(memory_address)->name;
}

std::string CVarWrapper::getStringValue() const {
	const std::string value = IsNull() ? std::string() : Host::get().variables().value(*variableOf(memory_address));
	SIM_TRACE_READ("getStringValue", {getCVarName()}, value);
	return value;
}

int CVarWrapper::getIntValue() const {
	// The stored text is converted by valueAsInt on each call; a null wrapper gives 0.
	const int value = IsNull() ? 0 : sim::valueAsInt(Host::get().variables().value(*variableOf(memory_address)));
	SIM_TRACE_READ("getIntValue", {getCVarName()}, value);
	return value;
}

float CVarWrapper::getFloatValue() const {
	const float value = IsNull() ? 0.0f : sim::valueAsFloat(Host::get().variables().value(*variableOf(memory_address)));
	SIM_TRACE_READ("getFloatValue", {getCVarName()}, value);
	return value;
}

bool CVarWrapper::getBoolValue() const {
	const bool value = IsNull() ? false : sim::valueAsBool(Host::get().variables().value(*variableOf(memory_address)));
	SIM_TRACE_READ("getBoolValue", {getCVarName()}, value);
	return value;
}

namespace {
// A null handle is ignored; a Refused from set is caught and printed under the variable's name, so
// it never reaches the plug-in.
void setText(std::uintptr_t address, const std::string& text) {
	if (address == 0) {
		return;
	}
	auto& host = Host::get();
	// The plug-in's call returns whatever is refused; the console tells why.
	try {
		host.variables().set(*variableOf(address), text);
	} catch (const sim::Refused& e) {
		host.print(variableOf(address)->name + ": " + e.what(), true);
	}
}
} // namespace

void CVarWrapper::setValue(std::string value) {
	SIM_TRACE_CALL("setValue", {getCVarName(), value, "string"});
	setText(memory_address, value);
}

void CVarWrapper::setValue(int value) {
	SIM_TRACE_CALL("setValue", {getCVarName(), value, "int"});
	// The int and float overloads turn the number into text and then take the same path as a
	// string value.
	setText(memory_address, sim::formatInt(value));
}

void CVarWrapper::setValue(float value) {
	SIM_TRACE_CALL("setValue", {getCVarName(), value, "float"});
	setText(memory_address, sim::formatFloatValue(value));
}

void CVarWrapper::addOnValueChanged(std::function<void(std::string, CVarWrapper)> handler) {
	SIM_TRACE_CALL("addOnValueChanged", {getCVarName()});
	if (IsNull()) {
		return;
	}
	auto* variable = variableOf(memory_address);
	// The handler is filed under the variable's owner, not under the calling wrapper.
	Host::get().variables().addHandler(*variable, {variable->owner, std::move(handler)});
}

void CVarWrapper::notify() {
	SIM_TRACE_CALL("notify", {getCVarName()});
	if (IsNull()) {
		return;
	}
	Host::get().variables().notify(*variableOf(memory_address));
}

CVarWrapper CVarManagerWrapper::registerCvar(std::string name, std::string defaultValue, std::string description,
	bool searchAble, bool hasMin, float min, bool hasMax, float max, bool saveToCfg) {
	SIM_TRACE_CALL("registerCvar", {name, defaultValue, description, searchAble, hasMin, min, hasMax, max, saveToCfg});
	auto& host = Host::get();
	if (!validVariableName(name)) {
		// An unusable name is reported with a short escaped excerpt and answered with a null
		// wrapper.
		host.print("registerCvar: \"" + sim::excerpt(name) + "\" is not a usable variable name", true);
		return CVarWrapper();
	}
	sim::ConsoleVariable v;
	v.name = std::move(name);
	v.defaultValue = std::move(defaultValue);
	v.description = std::move(description);
	v.searchable = searchAble;
	// A bound is only kept when asked for and finite: hasMin true with min NaN stores NaN but
	// leaves the minimum off.
	v.hasMin = hasMin && std::isfinite(min);
	v.min = min;
	v.hasMax = hasMax && std::isfinite(max);
	v.max = max;
	v.saveToConfig = saveToCfg;
	v.owner = plugin_id;
	sim::ConsoleVariable& added = host.variables().add(std::move(v));
	// A variable left behind by an unloaded plug-in keeps its value and is
	// taken over by the plug-in that registers it again.
	added.owner = plugin_id;
	return CVarWrapper(reinterpret_cast<std::uintptr_t>(&added));
}

CVarWrapper CVarManagerWrapper::getCvar(const std::string& name) {
	// A name that is not found yields a null pointer and so the null handle 0.
	auto* variable = Host::get().variables().find(name);
	SIM_TRACE_READ("getCvar", {name}, variable != nullptr);
	return CVarWrapper(reinterpret_cast<std::uintptr_t>(variable));
}

void CVarManagerWrapper::executeCommand(const std::string& command, bool log) {
	SIM_TRACE_CALL("executeCommand", {command, log});
	auto& host = Host::get();
	// On the game thread the line runs at once; from any other thread it is queued under plug-in
	// id 0.
	if (host.onGameThread()) {
		host.pluginConsole(command);
	} else {
		// Console lines run on the game thread: this one at the start of the next tick.
		host.execute({0, [command] { Host::get().pluginConsole(command); }});
	}
}
