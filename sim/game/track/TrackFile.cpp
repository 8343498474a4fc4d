#include "sim/game/track/TrackFile.h"

#include <tiny_obj_loader.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>

#include "sim/game/Figures.h"
#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"
#include "sim/platform/WholeFile.h"
#include "sim/platform/WholeFileRules.h"

namespace sim::game {

namespace {

// A reason the file is not a track, and the line it is about.
struct Refusal {
	int line;
	std::string why;
};

// A face, polyline or set of points as written: its line and its vertices,
// counted from 0.
struct Element {
	int line = 0;
	std::vector<std::uint32_t> vertices;
};

// What follows an o or g line, up to the next one.
struct ObjectText {
	std::string name;
	int line = 0; // of its o or g line; 0 for what comes before the first
	std::vector<Element> faces;
	std::vector<Element> polylines;
	std::vector<Element> points;
	std::vector<std::uint32_t> writtenVertices; // v lines under it, counted from 0
	bool hasElements() const { return !faces.empty() || !polylines.empty() || !points.empty(); }
};

// tinyobjloader reads numbers with atoi and its own float parser, which take
// the leading digits of any word and give 0 for the rest; so every line is
// checked here first, with its number, and only a file that passes is
// handed on. The reader also keeps no line numbers for what it reads.
struct FileText {
	std::vector<ObjectText> objects;
	std::size_t vertices = 0;
	int lines = 0;
	// The text for tinyobjloader: g lines turned into o lines (see below).
	std::string forReader;
};

// Statements of the format that say nothing a track uses: read, checked
// where they hold numbers, and otherwise left alone.
constexpr std::string_view kNumberStatements[] = {"vt", "vn", "vp"};
constexpr std::string_view kIgnoredStatements[] = {"s", "mtllib", "usemtl", "cstype", "deg", "bmat", "step", "curv",
	"curv2", "surf", "parm", "trim", "hole", "scrv", "sp", "end", "con", "mg", "lod", "maplib", "usemap", "shadow_obj",
	"trace_obj", "ctech", "stech", "bevel", "c_interp", "d_interp"};

// The reader counts a face's corners in a byte.
constexpr std::size_t kMaxFaceCorners = 255;

bool among(std::string_view word, const auto& words) {
	return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

std::vector<std::string_view> wordsOf(std::string_view line) {
	std::vector<std::string_view> words;
	std::size_t i = 0;
	while (i < line.size()) {
		while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
			++i;
		}
		const std::size_t start = i;
		while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
			++i;
		}
		if (i > start) {
			words.push_back(line.substr(start, i - start));
		}
	}
	return words;
}

std::string joined(const std::vector<std::string_view>& words, std::size_t from) {
	std::string name;
	for (std::size_t i = from; i < words.size(); ++i) {
		name += (i > from ? " " : "");
		name += words[i];
	}
	return name;
}

std::string shownBound(float bound) {
	char text[32];
	std::snprintf(text, sizeof text, "%.0f", static_cast<double>(bound));
	return text;
}

std::string shownWord(std::string_view word) {
	constexpr std::size_t kShown = 40;
	return "\"" + std::string(word.substr(0, kShown)) + (word.size() > kShown ? "...\"" : "\"");
}

// A number may start with + as well as -, but with one sign only: the
// reader takes "+-1" for 0.
std::string_view withoutPlus(std::string_view word) {
	if (word.size() > 1 && word.front() == '+' && word[1] != '-' && word[1] != '+') {
		word.remove_prefix(1);
	}
	return word;
}

// A finite number that fits a float, written whole.
bool readNumber(std::string_view word, float& value) {
	word = withoutPlus(word);
	double d = 0.0;
	const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), d);
	if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(d) || std::fabs(d) > FLT_MAX) {
		return false;
	}
	value = static_cast<float>(d);
	return true;
}

bool readIndex(std::string_view word, int& value) {
	word = withoutPlus(word);
	const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
	return ec == std::errc() && end == word.data() + word.size() && value != 0;
}

// One corner of a face, line or point: v, v/vt, v/vt/vn or v//vn. Gives the
// vertex, counted from 0, of those defined so far.
std::uint32_t readCorner(std::string_view word, std::size_t verticesSoFar, int line) {
	std::vector<std::string_view> parts;
	std::size_t start = 0;
	for (std::size_t i = 0; i <= word.size(); ++i) {
		if (i == word.size() || word[i] == '/') {
			parts.push_back(word.substr(start, i - start));
			start = i + 1;
		}
	}
	int v = 0;
	int other = 0;
	const bool wellFormed = parts.size() <= 3 && readIndex(parts[0], v)
		&& (parts.size() < 2 || readIndex(parts[1], other) || (parts.size() == 3 && parts[1].empty()))
		&& (parts.size() < 3 || readIndex(parts[2], other));
	if (!wellFormed) {
		throw Refusal{line,
			"bad vertex reference " + shownWord(word) + ": a vertex number, not 0, as v, v/vt, v/vt/vn or v//vn"};
	}
	const auto count = static_cast<long long>(verticesSoFar);
	const long long resolved = v > 0 ? v - 1LL : count + v;
	if (resolved < 0 || resolved >= count) {
		throw Refusal{line,
			"vertex " + std::to_string(v) + " is not defined before this line (" + std::to_string(count) + " so far)"};
	}
	return static_cast<std::uint32_t>(resolved);
}

FileText scan(std::string_view text) {
	FileText file;
	file.forReader.assign(text);
	file.objects.push_back(ObjectText{});
	std::size_t at = 0;
	while (at < text.size()) {
		// Lines end as the reader ends them: at \n, \r\n or a lone \r.
		std::size_t end = at;
		while (end < text.size() && text[end] != '\n' && text[end] != '\r') {
			++end;
		}
		const std::string_view line = text.substr(at, end - at);
		const std::size_t lineStart = at;
		at = end + (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
		const int number = ++file.lines;

		if (line.find('\0') != std::string_view::npos) {
			throw Refusal{number, "not an OBJ file: a NUL byte"};
		}
		const std::vector<std::string_view> words = wordsOf(line);
		if (words.empty() || words[0].front() == '#') {
			continue;
		}
		const std::string_view keyword = words[0];
		ObjectText& object = file.objects.back();
		if (keyword == "v") {
			if (words.size() < 4 || words.size() > 8) {
				throw Refusal{number, "a vertex is three numbers, x y z (a weight or a colour may follow)"};
			}
			for (std::size_t i = 1; i < words.size(); ++i) {
				float value = 0.0f;
				if (!readNumber(words[i], value)) {
					throw Refusal{number, "bad number " + shownWord(words[i])};
				}
				// Far out, a car's place no longer moves by the millimetre and
				// the engine's sums over the mesh leave single precision.
				if (i <= 3 && std::fabs(value) > figures::kTrackReach) {
					throw Refusal{number,
						"the vertex lies beyond " + shownBound(figures::kTrackReach)
							+ " uu of the origin: a track's coordinates lie within it"};
				}
			}
			object.writtenVertices.push_back(static_cast<std::uint32_t>(file.vertices++));
		} else if (among(keyword, kNumberStatements)) {
			for (std::size_t i = 1; i < words.size(); ++i) {
				float value = 0.0f;
				if (!readNumber(words[i], value)) {
					throw Refusal{number, "bad number " + shownWord(words[i])};
				}
			}
		} else if (keyword == "f" || keyword == "l" || keyword == "p") {
			const std::size_t least = keyword == "f" ? 3 : keyword == "l" ? 2 : 1;
			const std::size_t corners = words.size() - 1;
			if (corners < least) {
				throw Refusal{number,
					std::string(keyword == "f" ? "a face"
							: keyword == "l"   ? "a line"
											   : "a point")
						+ " needs at least " + std::to_string(least) + " vertices, this one has "
						+ std::to_string(corners)};
			}
			if (keyword == "f" && corners > kMaxFaceCorners) {
				throw Refusal{number,
					"a face of " + std::to_string(corners) + " corners: at most " + std::to_string(kMaxFaceCorners)
						+ " are read"};
			}
			Element element{number, {}};
			for (std::size_t i = 1; i < words.size(); ++i) {
				element.vertices.push_back(readCorner(words[i], file.vertices, number));
			}
			auto& into = keyword == "f" ? object.faces : keyword == "l" ? object.polylines : object.points;
			into.push_back(std::move(element));
		} else if (keyword == "o" || keyword == "g") {
			// The reader drops a group holding only l or p elements when the
			// next g line comes, which would lose a line written as "g line";
			// as an object it is kept. Either starts a new object here.
			if (keyword == "g") {
				file.forReader[lineStart + static_cast<std::size_t>(keyword.data() - line.data())] = 'o';
			}
			file.objects.push_back(ObjectText{joined(words, 1), number, {}, {}, {}, {}});
		} else if (!among(keyword, kIgnoredStatements)) {
			throw Refusal{number, "not an OBJ line: " + shownWord(line)};
		}
	}
	return file;
}

// What a face, line or point set of the reader's holds, as the scan saw it.
struct ReadObject {
	const ObjectText* text;
	std::vector<std::vector<std::uint32_t>> faces;
	std::vector<std::vector<std::uint32_t>> polylines;
};

std::vector<ReadObject> matchShapes(const FileText& file, const std::vector<tinyobj::shape_t>& shapes) {
	std::vector<ReadObject> read;
	std::size_t next = 0;
	const auto skipEmpty = [&] {
		while (next < file.objects.size() && !file.objects[next].hasElements()) {
			++next;
		}
	};
	const auto indexOf = [](const tinyobj::index_t& i) { return static_cast<std::uint32_t>(i.vertex_index); };
	for (const tinyobj::shape_t& shape : shapes) {
		skipEmpty();
		if (next == file.objects.size()) {
			throw Refusal{file.lines, "the OBJ reader found an object the file does not hold"};
		}
		const ObjectText& object = file.objects[next++];
		ReadObject out{&object, {}, {}};
		std::size_t at = 0;
		for (const unsigned char corners : shape.mesh.num_face_vertices) {
			std::vector<std::uint32_t> face;
			for (unsigned char k = 0; k < corners && at < shape.mesh.indices.size(); ++k) {
				face.push_back(indexOf(shape.mesh.indices[at++]));
			}
			out.faces.push_back(std::move(face));
		}
		at = 0;
		for (const int count : shape.lines.num_line_vertices) {
			std::vector<std::uint32_t> polyline;
			for (int k = 0; k < count && at < shape.lines.indices.size(); ++k) {
				polyline.push_back(indexOf(shape.lines.indices[at++]));
			}
			out.polylines.push_back(std::move(polyline));
		}
		const auto same = [](const std::vector<std::vector<std::uint32_t>>& got, const std::vector<Element>& want) {
			return std::equal(got.begin(), got.end(), want.begin(), want.end(),
				[](const auto& a, const Element& b) { return a == b.vertices; });
		};
		if (joined(wordsOf(shape.name), 0) != object.name || !same(out.faces, object.faces)
			|| !same(out.polylines, object.polylines)) {
			throw Refusal{object.line, "the OBJ reader read the object " + shownWord(object.name) + " otherwise"};
		}
		read.push_back(std::move(out));
	}
	skipEmpty();
	if (next != file.objects.size()) {
		throw Refusal{file.objects[next].line,
			"the OBJ reader did not read the object " + shownWord(file.objects[next].name)};
	}
	return read;
}

// gate_0, gate_1, ...: the number, or nothing for a name that is not a gate's.
std::optional<int> gateNumber(const ObjectText& object) {
	constexpr std::string_view kPrefix = "gate_";
	if (object.name.rfind(kPrefix, 0) != 0) {
		return std::nullopt;
	}
	const std::string_view digits = std::string_view(object.name).substr(kPrefix.size());
	int n = -1;
	const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
	const bool canonical = !digits.empty() && (digits == "0" || digits.front() != '0');
	if (ec != std::errc() || end != digits.data() + digits.size() || n < 0 || !canonical) {
		throw Refusal{object.line,
			shownWord(object.name) + " is not a gate's name: gate_ and a number, as gate_0, gate_1, ..."};
	}
	return n;
}

TrackGate gateOf(const ObjectText& object, const std::vector<std::vector<std::uint32_t>>& faces,
	const std::vector<Vec3>& vertices) {
	const std::string what = object.name + " is not a quad: ";
	if (faces.size() != 1) {
		throw Refusal{object.faces.empty() ? object.line : object.faces[1].line,
			what + "a gate is one face of four corners, it has " + std::to_string(faces.size()) + " faces"};
	}
	const int line = object.faces[0].line;
	if (faces[0].size() != 4) {
		throw Refusal{line, what + "its face has " + std::to_string(faces[0].size()) + " corners"};
	}
	TrackGate gate;
	for (std::size_t k = 0; k < 4; ++k) {
		gate.corners[k] = vertices[faces[0][k]];
	}
	// Crossings are found against the quad's plane and its edges, which
	// needs the corners to go round a convex quad that has an area.
	const Vec3 normal = cross(gate.corners[2] - gate.corners[0], gate.corners[3] - gate.corners[1]);
	const float area = length(normal) / 2.0f;
	if (!(area > 1e-3f)) {
		throw Refusal{line, what + "its corners enclose no area"};
	}
	for (std::size_t k = 0; k < 4; ++k) {
		const Vec3 edge = gate.corners[(k + 1) % 4] - gate.corners[k];
		const Vec3 toNext = gate.corners[(k + 2) % 4] - gate.corners[(k + 1) % 4];
		if (dot(cross(edge, toNext), normal) <= 0.0f) {
			throw Refusal{line, what + "its corners do not go round a convex quad"};
		}
	}
	return gate;
}

std::vector<Vec3> vertexArray(const tinyobj::attrib_t& attrib) {
	std::vector<Vec3> vertices(attrib.vertices.size() / 3);
	for (std::size_t i = 0; i < vertices.size(); ++i) {
		vertices[i] = {attrib.vertices[3 * i], attrib.vertices[3 * i + 1], attrib.vertices[3 * i + 2]};
	}
	return vertices;
}

// The heights at which the vertical through at meets the surface's faces,
// the highest of those at or below at, or the lowest of those above it.
// Faces seen edge-on from above (walls) are not met.
std::optional<float> surfaceHeight(const TriangleMesh& surface, Vec3 at, bool below) {
	std::optional<float> best;
	for (std::size_t t = 0; t + 2 < surface.indices.size(); t += 3) {
		const Vec3 a = surface.vertices[surface.indices[t]];
		const Vec3 b = surface.vertices[surface.indices[t + 1]];
		const Vec3 c = surface.vertices[surface.indices[t + 2]];
		// In double: the areas of small faces far out keep their sign.
		const auto side = [&](Vec3 p, Vec3 q) {
			return (static_cast<double>(q.x) - p.x) * (static_cast<double>(at.y) - p.y)
				- (static_cast<double>(q.y) - p.y) * (static_cast<double>(at.x) - p.x);
		};
		const double area = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y)
			- (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
		if (area == 0.0) {
			continue;
		}
		const double wa = side(b, c) / area, wb = side(c, a) / area, wc = side(a, b) / area;
		if (wa < 0.0 || wb < 0.0 || wc < 0.0) {
			continue;
		}
		const auto z = static_cast<float>(wa * a.z + wb * b.z + wc * c.z);
		if (below ? z <= at.z && (!best || z > *best) : z > at.z && (!best || z < *best)) {
			best = z;
		}
	}
	return best;
}
std::optional<float> surfaceHeightBelow(const TriangleMesh& surface, Vec3 at) {
	return surfaceHeight(surface, at, true);
}
std::optional<float> surfaceHeightAbove(const TriangleMesh& surface, Vec3 at) {
	return surfaceHeight(surface, at, false);
}

Track build(const FileText& file, const std::vector<ReadObject>& objects, const std::vector<Vec3>& vertices) {
	Track track;
	const ObjectText* spawn = nullptr;
	const ObjectText* line = nullptr;
	std::map<int, const ReadObject*> gates;
	std::map<std::uint32_t, std::uint32_t> surfaceIndex;
	const auto surfaceVertex = [&](std::uint32_t v) {
		const auto [it, added] = surfaceIndex.emplace(v, static_cast<std::uint32_t>(track.surface.vertices.size()));
		if (added) {
			track.surface.vertices.push_back(vertices[v]);
		}
		return it->second;
	};
	const auto once = [](const ObjectText*& seen, const ObjectText& object) {
		if (seen != nullptr) {
			throw Refusal{object.line,
				"a second object named " + object.name + " (the first is at line " + std::to_string(seen->line) + ")"};
		}
		seen = &object;
	};
	// Objects without elements (a spawn of bare vertices) are named here too.
	for (const ObjectText& object : file.objects) {
		if (object.name == "spawn") {
			once(spawn, object);
		} else if (object.name == "line") {
			once(line, object);
		}
	}
	for (const ReadObject& read : objects) {
		const ObjectText& object = *read.text;
		if (object.name == "spawn" || object.name == "line") {
			continue;
		}
		if (const std::optional<int> n = gateNumber(object)) {
			const auto [it, added] = gates.emplace(*n, &read);
			if (!added) {
				throw Refusal{object.line,
					"a second object named " + object.name + " (the first is at line "
						+ std::to_string(it->second->text->line) + ")"};
			}
			continue;
		}
		for (const auto& face : read.faces) {
			// Faces are taken as convex, as editors write them, and cut
			// into a fan from their first corner.
			for (std::size_t k = 1; k + 1 < face.size(); ++k) {
				track.surface.indices.push_back(surfaceVertex(face[0]));
				track.surface.indices.push_back(surfaceVertex(face[k]));
				track.surface.indices.push_back(surfaceVertex(face[k + 1]));
			}
		}
	}
	// Gates named without elements are not quads; their numbers still count.
	for (const ObjectText& object : file.objects) {
		if (!object.hasElements() && gateNumber(object)) {
			throw Refusal{object.line, object.name + " is not a quad: a gate is one face of four corners, it has none"};
		}
	}
	const int end = std::max(file.lines, 1);
	if (track.surface.indices.empty()) {
		throw Refusal{end, "no faces: a track needs a surface, faces of objects other than spawn, gate_N and line"};
	}

	int expected = 0;
	for (const auto& [n, read] : gates) {
		if (n != expected) {
			throw Refusal{read->text->line,
				read->text->name + " but no gate_" + std::to_string(expected)
					+ ": gates are numbered from gate_0 without a gap"};
		}
		track.gates.push_back(gateOf(*read->text, read->faces, vertices));
		++expected;
	}

	if (spawn == nullptr) {
		throw Refusal{end,
			"no spawn: an object named spawn whose first vertex is where the car starts, its second the way it faces"};
	}
	std::vector<std::uint32_t> spawnVertices;
	for (const auto* elements : {&spawn->faces, &spawn->polylines, &spawn->points}) {
		for (const Element& element : *elements) {
			spawnVertices.insert(spawnVertices.end(), element.vertices.begin(), element.vertices.end());
		}
	}
	if (spawnVertices.empty()) {
		spawnVertices = spawn->writtenVertices;
	}
	if (spawnVertices.size() < 2) {
		throw Refusal{spawn->line,
			"the spawn needs two vertices, where the car starts and the way it faces; it has "
				+ std::to_string(spawnVertices.size())};
	}
	track.spawn = vertices[spawnVertices[0]];
	const Vec3 facing = vertices[spawnVertices[1]] - track.spawn;
	if (facing.x == 0.0f && facing.y == 0.0f) {
		throw Refusal{spawn->line,
			"the spawn's second vertex is straight above or below its first: it gives no way to face"};
	}
	track.spawnYaw = std::atan2(facing.y, facing.x) * kUnitsPerRadian;
	const std::optional<float> below = surfaceHeightBelow(track.surface, track.spawn);
	if (!below || track.spawn.z - *below > figures::kSpawnMostAboveSurface) {
		const bool under = surfaceHeightAbove(track.surface, track.spawn).has_value();
		throw Refusal{spawn->line,
			std::string("the spawn is ") + (under ? "beneath the surface" : "off the surface")
				+ ": no face lies straight below it within " + shownBound(figures::kSpawnMostAboveSurface) + " uu"};
	}

	if (line != nullptr) {
		if (line->polylines.empty()) {
			throw Refusal{line->line, "the line has no l elements: the racing line is a polyline"};
		}
		std::uint32_t last = 0;
		for (const Element& element : line->polylines) {
			if (track.line.empty()) {
				track.line.push_back(vertices[element.vertices[0]]);
			} else {
				const std::uint32_t first = element.vertices[0];
				const Vec3 a = vertices[first];
				const Vec3 b = vertices[last];
				if (first != last && (a.x != b.x || a.y != b.y || a.z != b.z)) {
					throw Refusal{element.line,
						"the line breaks here: this element starts at vertex " + std::to_string(first + 1)
							+ ", the line before it ends at vertex " + std::to_string(last + 1)};
				}
			}
			for (std::size_t k = 1; k < element.vertices.size(); ++k) {
				track.line.push_back(vertices[element.vertices[k]]);
			}
			last = element.vertices.back();
		}
		float lineLength = 0.0f;
		for (std::size_t k = 1; k < track.line.size(); ++k) {
			lineLength += length(track.line[k] - track.line[k - 1]);
		}
		// The autopilot finds its way by the distance along the line.
		if (!(lineLength > 0.0f)) {
			throw Refusal{line->line, "the racing line has no length: its vertices all lie on one point"};
		}
		const Vec3 first = track.line.front();
		const Vec3 final = track.line.back();
		track.lineClosed = track.line.size() > 2 && first.x == final.x && first.y == final.y && first.z == final.z;
	}
	return track;
}

} // namespace

Track parseTrack(std::string_view text, const std::string& shownName) {
	try {
		const FileText file = scan(text);
		tinyobj::ObjReaderConfig config;
		config.triangulate = false;
		config.vertex_color = false;
		tinyobj::ObjReader reader;
		// From the text, with no material text: the reader opens no file
		// that the track names.
		if (!reader.ParseFromString(file.forReader, "", config)) {
			throw Refusal{std::max(file.lines, 1), "not read as OBJ: " + reader.Error()};
		}
		const std::vector<Vec3> vertices = vertexArray(reader.GetAttrib());
		if (vertices.size() != file.vertices) {
			throw Refusal{std::max(file.lines, 1),
				"the OBJ reader read " + std::to_string(vertices.size()) + " vertices, the file holds "
					+ std::to_string(file.vertices)};
		}
		return build(file, matchShapes(file, reader.GetShapes()), vertices);
	} catch (const Refusal& refusal) {
		throw Refused(shownName + ":" + std::to_string(refusal.line) + ": " + refusal.why);
	}
}

Track readTrackFile(const std::filesystem::path& file) {
	return parseTrack(readWholeFile(file, kMaxTrackFileSize).text, shownName(file));
}

} // namespace sim::game
