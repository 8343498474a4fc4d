#pragma once

// The tooltip of a drag field or slider: a fixed prefix and the current value
// in one of three forms. Composed only while its widget is hovered, so a
// page pass that nobody hovers formats nothing.
struct ValueTooltip {
	enum class Form { Integer, Speed, Decimal };
	Form form;
	const char* prefix;
	int decimals = 0;

	static constexpr ValueTooltip integer(const char* prefix) { return {Form::Integer, prefix, 0}; }
	// The value as km/h, then " km/h".
	static constexpr ValueTooltip speed(const char* prefix) { return {Form::Speed, prefix, 0}; }
	static constexpr ValueTooltip decimal(const char* prefix, int decimals) {
		return {Form::Decimal, prefix, decimals};
	}

	// Shows the tooltip for an integer or a float value.
	void show(int value) const;
	void show(float value) const;
};
