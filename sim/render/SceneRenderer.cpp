#include "sim/render/SceneRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "sim/game/Arena.h"
#include "sim/game/Orientation.h"
#include "sim/game/VecMath.h"
#include "sim/game/arena/StandardArena.h"
#include "sim/game/arena/SurfaceTriangles.h"
#include "sim/render/ArenaPaint.h"
#include "sim/render/GameEffects.h"
#include "sim/render/TrackPaint.h"

namespace sim::render {
namespace {

using game::Vec3;

constexpr float kPi = 3.14159265358979f;

// Everything is worked out a vertex at a time, lighting too (a flat
// surface lights the same at every point of it), so that a pixel costs the
// software rasteriser no more than its colour. Lit 1: lit by the sun and the
// sky; 0: the colour as it is (flames, shadows, trails).
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 paint;
uniform mat4 viewProjection;
uniform mat4 model;
uniform vec4 colour;
uniform int lit;
out vec4 shade;
void main() {
	vec4 world = model * vec4(position, 1.0);
	vec4 base = colour * paint;
	if (lit == 1) {
		vec3 n = normalize(mat3(model) * normal);
		vec3 sun = normalize(vec3(0.35, -0.45, 0.82));
		float diffuse = max(dot(n, sun), 0.0);
		float sky = 0.5 + 0.5 * n.z;
		base.rgb *= 0.30 + 0.25 * sky + 0.55 * diffuse;
	}
	shade = base;
	gl_Position = viewProjection * world;
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec4 shade;
out vec4 fragColour;
void main() {
	fragColour = shade;
}
)";

using Vertex = SceneVertex;

void addTriangle(std::vector<Vertex>& out, Vec3 a, Vec3 b, Vec3 c) {
	const Vec3 n = game::normalized(game::cross(b - a, c - a));
	for (const Vec3& p : {a, b, c}) {
		out.push_back({p.x, p.y, p.z, n.x, n.y, n.z, 1, 1, 1, 1});
	}
}

// A box of size 1 round the origin, faces outwards.
std::vector<Vertex> unitBox() {
	std::vector<Vertex> out;
	const auto face = [&](Vec3 n, Vec3 u, Vec3 v) {
		const Vec3 c = n * 0.5f;
		const Vec3 a = c - u * 0.5f - v * 0.5f, b = c + u * 0.5f - v * 0.5f, d = c - u * 0.5f + v * 0.5f,
				   e = c + u * 0.5f + v * 0.5f;
		addTriangle(out, a, b, e);
		addTriangle(out, a, e, d);
	};
	face({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
	face({-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
	face({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
	face({0, -1, 0}, {1, 0, 0}, {0, 0, 1});
	face({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
	face({0, 0, -1}, {0, 1, 0}, {1, 0, 0});
	return out;
}

// The angle at the start of segment s of a turn cut into segments, radians.
float angleOf(int s, int segments) {
	return 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
}

// A sphere of radius 1, its normals smooth.
std::vector<Vertex> unitSphere(int rings, int segments) {
	std::vector<Vertex> out;
	const auto point = [&](int ring, int segment) {
		const float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
		const float around = angleOf(segment, segments);
		return Vec3{std::sin(polar) * std::cos(around), std::sin(polar) * std::sin(around), std::cos(polar)};
	};
	const auto vertex = [](Vec3 p) { return Vertex{p.x, p.y, p.z, p.x, p.y, p.z, 1, 1, 1, 1}; };
	for (int r = 0; r < rings; ++r) {
		for (int s = 0; s < segments; ++s) {
			const Vec3 a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
			out.insert(out.end(), {vertex(a), vertex(b), vertex(c), vertex(a), vertex(c), vertex(d)});
		}
	}
	return out;
}

// A wheel: a cylinder of radius 1 and width 1 along y, round the origin.
std::vector<Vertex> unitWheel(int segments) {
	std::vector<Vertex> out;
	for (int s = 0; s < segments; ++s) {
		const float a0 = angleOf(s, segments), a1 = angleOf(s + 1, segments);
		const Vec3 p0{std::cos(a0), 0, std::sin(a0)}, p1{std::cos(a1), 0, std::sin(a1)};
		const Vec3 h{0, 0.5f, 0};
		// Tread, smooth round.
		const auto tread = [](Vec3 p, float y) { return Vertex{p.x, y, p.z, p.x, 0, p.z, 1, 1, 1, 1}; };
		out.insert(out.end(), {tread(p0, -0.5f), tread(p0, 0.5f), tread(p1, 0.5f), tread(p0, -0.5f), tread(p1, 0.5f),
								  tread(p1, -0.5f)});
		addTriangle(out, h, p1 + h, p0 + h);
		addTriangle(out, Vec3{} - h, p0 - h, p1 - h);
	}
	return out;
}

// A flat disc of radius 1 in the z = 0 plane, facing up.
std::vector<Vertex> unitDisc(int segments) {
	std::vector<Vertex> out;
	for (int s = 0; s < segments; ++s) {
		const float a0 = angleOf(s, segments), a1 = angleOf(s + 1, segments);
		addTriangle(out, {0, 0, 0}, {std::cos(a0), std::sin(a0), 0}, {std::cos(a1), std::sin(a1), 0});
	}
	return out;
}

// A cone along -x from its base at the origin (radius 1) to its tip at x = -1.
std::vector<Vertex> unitFlame(int segments) {
	std::vector<Vertex> out;
	for (int s = 0; s < segments; ++s) {
		const float a0 = angleOf(s, segments), a1 = angleOf(s + 1, segments);
		addTriangle(out, {-1, 0, 0}, {0, std::cos(a0), std::sin(a0)}, {0, std::cos(a1), std::sin(a1)});
	}
	return out;
}

// A tube of radius 1 from z = 0 up to z = 1, open at both ends, its paint
// fading from whole at the foot to nothing at the top: a glow.
std::vector<Vertex> unitGlow(int segments) {
	std::vector<Vertex> out;
	for (int s = 0; s < segments; ++s) {
		const float a0 = angleOf(s, segments), a1 = angleOf(s + 1, segments);
		const float x0 = std::cos(a0), y0 = std::sin(a0), x1 = std::cos(a1), y1 = std::sin(a1);
		const auto v = [](float x, float y, float z) { return Vertex{x, y, z, x, y, 0, 1, 1, 1, 1.0f - z}; };
		out.insert(out.end(), {v(x0, y0, 0), v(x1, y1, 0), v(x1, y1, 1), v(x0, y0, 0), v(x1, y1, 1), v(x0, y0, 1)});
	}
	return out;
}

enum class Light { Lit, Unlit };

struct Mesh {
	GLuint array = 0;
	GLuint buffer = 0;
	GLsizei count = 0;
	// Vertices that change every frame (trails) are written again with update.
	void make(const std::vector<Vertex>& vertices, GLenum usage = GL_STATIC_DRAW) {
		glGenVertexArrays(1, &array);
		glGenBuffers(1, &buffer);
		glBindVertexArray(array);
		glBindBuffer(GL_ARRAY_BUFFER, buffer);
		glEnableVertexAttribArray(0);
		glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
		glEnableVertexAttribArray(1);
		glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
		glEnableVertexAttribArray(2);
		glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(6 * sizeof(float)));
		update(vertices, usage);
	}
	void update(const std::vector<Vertex>& vertices, GLenum usage = GL_STREAM_DRAW) {
		glBindBuffer(GL_ARRAY_BUFFER, buffer);
		glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), usage);
		count = static_cast<GLsizei>(vertices.size());
	}
	void release() {
		glDeleteBuffers(1, &buffer);
		glDeleteVertexArrays(1, &array);
		array = buffer = 0;
	}
};

// Column-major: x, y, z axes (scaled) and the translation.
struct Model {
	float m[16];
	Model(Vec3 x, Vec3 y, Vec3 z, Vec3 at)
		: m{x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, at.x, at.y, at.z, 1} {}
};

constexpr float kBigPadGlowHeight = 150.0f; // uu

GLuint compile(GLenum kind, const char* source) {
	const GLuint shader = glCreateShader(kind);
	glShaderSource(shader, 1, &source, nullptr);
	glCompileShader(shader);
	GLint ok = 0;
	glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
	if (ok == 0) {
		char log[1024] = {};
		glGetShaderInfoLog(shader, sizeof log, nullptr, log);
		std::fprintf(stderr, "brantel-sim: a shader of the 3-D view does not build: %s\n", log);
		glDeleteShader(shader);
		return 0;
	}
	return shader;
}

} // namespace

struct SceneRenderer::Gl {
	GLuint program = 0;
	GLint viewProjection = -1, model = -1, colour = -1, lit = -1;
	Mesh arena, markings, backdrop, racingLine, box, sphere, wheel, disc, flame, glow, trail;
	// What the arena's mesh was made from: a track's surface, or none for
	// the standard arena.
	std::shared_ptr<const game::arena::ArenaGeometry> arenaSource;

	// The arena's meshes painted again for the track (its gates and line
	// come with it), or the standard arena.
	void paint(const GameViewSnapshot& snapshot) {
		PaintedTrack track;
		if (snapshot.trackSurface) {
			track = paintTrack(*snapshot.trackSurface, snapshot.gates, snapshot.racingLine);
		} else {
			track.arena = paintStandardArena(game::arena::standardArena());
		}
		const PaintedArena& painted = track.arena;
		racingLine.update(track.racingLine, GL_STATIC_DRAW);
		arena.update(painted.surface, GL_STATIC_DRAW);
		markings.update(painted.markings, GL_STATIC_DRAW);
		backdrop.update(painted.backdrop, GL_STATIC_DRAW);
	}
	void setColour(Colour c) const { glUniform4f(colour, c.r, c.g, c.b, c.a); }
	void drawMesh(const Mesh& mesh, const Model& m, Colour c, Light light) const {
		glUniformMatrix4fv(model, 1, GL_FALSE, m.m);
		setColour(c);
		glUniform1i(lit, light == Light::Lit ? 1 : 0);
		glBindVertexArray(mesh.array);
		glDrawArrays(GL_TRIANGLES, 0, mesh.count);
	}
};

namespace {

// A demolition: a fireball that swells and fades where the car was, and its
// pieces flying out; a car coming back: a column of light that widens and
// fades. Blended, over the scene.
template <typename G> // the renderer's own OpenGL state
void drawEffects(const G& gl, const std::vector<GameViewSnapshot::Effect>& effects) {
	using Kind = GameViewSnapshot::Effect::Kind;
	for (const auto& effect : effects) {
		if (effect.kind == Kind::Demolition && effect.age < GameEffects::kBurstSeconds) {
			const float t = effect.age / GameEffects::kBurstSeconds, left = 1.0f - t;
			const Vec3 at = effect.at + Vec3{0, 0, 40};
			const float outer = 90.0f + 420.0f * t, inner = 50.0f + 180.0f * t;
			gl.drawMesh(gl.sphere, Model({outer, 0, 0}, {0, outer, 0}, {0, 0, outer}, at),
				{1.0f, 0.45f + 0.4f * left, 0.12f, 0.95f * left}, Light::Unlit);
			gl.drawMesh(gl.sphere, Model({inner, 0, 0}, {0, inner, 0}, {0, 0, inner}, at), {1.0f, 0.95f, 0.75f, left},
				Light::Unlit);
			const Colour team = effect.team == 0 ? kBlueTeam : kOrangeTeam;
			constexpr int kPieces = 10;
			for (int i = 0; i < kPieces; ++i) {
				const float angle = 2.0f * kPi * static_cast<float>(i) / kPieces;
				const float rise = 0.4f + 0.3f * static_cast<float>(i % 3);
				const Vec3 p = at + Vec3{std::cos(angle), std::sin(angle), 0} * (800.0f * t) +
							   Vec3{0, 0, 900.0f * rise * t - 650.0f * t * t};
				const float size = 26.0f;
				gl.drawMesh(gl.box, Model({size, 0, 0}, {0, size, 0}, {0, 0, size}, p),
					{team.r * 0.6f, team.g * 0.6f, team.b * 0.6f, left}, Light::Lit);
			}
		} else if (effect.kind == Kind::Respawn && effect.age < GameEffects::kRingSeconds) {
			const float t = effect.age / GameEffects::kRingSeconds;
			const float r = 90.0f + 160.0f * t;
			glDisable(GL_CULL_FACE);
			gl.drawMesh(gl.glow, Model({r, 0, 0}, {0, r, 0}, {0, 0, 400.0f}, effect.at - Vec3{0, 0, 15}),
				{0.75f, 0.9f, 1.0f, 0.8f * (1.0f - t)}, Light::Unlit);
			glEnable(GL_CULL_FACE);
		}
	}
}

} // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::started() const {
	return gl_ != nullptr;
}

bool SceneRenderer::start() {
	if (gl_) {
		return true;
	}
	auto gl = std::make_unique<Gl>();
	const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
	const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
	if (vertex == 0 || fragment == 0) {
		glDeleteShader(vertex);
		glDeleteShader(fragment);
		return false;
	}
	gl->program = glCreateProgram();
	glAttachShader(gl->program, vertex);
	glAttachShader(gl->program, fragment);
	glLinkProgram(gl->program);
	glDeleteShader(vertex);
	glDeleteShader(fragment);
	GLint linked = 0;
	glGetProgramiv(gl->program, GL_LINK_STATUS, &linked);
	if (linked == 0) {
		std::fprintf(stderr, "brantel-sim: the shaders of the 3-D view do not link\n");
		glDeleteProgram(gl->program);
		return false;
	}
	gl->viewProjection = glGetUniformLocation(gl->program, "viewProjection");
	gl->model = glGetUniformLocation(gl->program, "model");
	gl->colour = glGetUniformLocation(gl->program, "colour");
	gl->lit = glGetUniformLocation(gl->program, "lit");
	gl->arena.make({});
	gl->markings.make({});
	gl->backdrop.make({});
	gl->racingLine.make({});
	gl->paint(GameViewSnapshot{});
	gl->box.make(unitBox());
	gl->sphere.make(unitSphere(16, 24));
	gl->wheel.make(unitWheel(16));
	gl->disc.make(unitDisc(24));
	gl->flame.make(unitFlame(12));
	gl->glow.make(unitGlow(16));
	gl->trail.make({}, GL_STREAM_DRAW);
	glBindVertexArray(0);
	gl_ = std::move(gl);
	return true;
}

void SceneRenderer::stop() {
	if (!gl_) {
		return;
	}
	for (Mesh* mesh : {&gl_->arena, &gl_->markings, &gl_->backdrop, &gl_->racingLine, &gl_->box, &gl_->sphere, &gl_->wheel,
			 &gl_->disc, &gl_->flame, &gl_->glow, &gl_->trail}) {
		mesh->release();
	}
	glDeleteProgram(gl_->program);
	gl_.reset();
}

void SceneRenderer::draw(const GameViewSnapshot& snapshot, const CameraPose& pose, int width, int height,
	const ViewOptions& options) {
	if (!gl_) {
		return;
	}
	if (gl_->arenaSource != snapshot.trackSurface) {
		gl_->arenaSource = snapshot.trackSurface;
		gl_->paint(snapshot);
	}
	const Gl& gl = *gl_;
	glViewport(0, 0, width, height);
	glClearColor(0.45f, 0.60f, 0.78f, 1.0f);
	glClearDepth(1.0);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	glEnable(GL_DEPTH_TEST);
	glDepthFunc(GL_LESS);
	glDepthMask(GL_TRUE);
	glDisable(GL_BLEND);
	glDisable(GL_SCISSOR_TEST);
	glEnable(GL_CULL_FACE);
	glCullFace(GL_BACK);
	glFrontFace(GL_CCW);
	glUseProgram(gl.program);
	float matrix[16];
	viewProjection(pose, static_cast<float>(width), static_cast<float>(height), matrix);
	glUniformMatrix4fv(gl.viewProjection, 1, GL_FALSE, matrix);

	const Model identity({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {});
	// A shadow on the surface straight below: smaller and fainter the higher
	// what casts it, so that height reads at a glance.
	const auto drawShadow = [&gl](const GameViewSnapshot::Shadow& shadow, Vec3 along, float halfLength, float halfWidth) {
		if (!shadow.cast) {
			return;
		}
		const float fade = std::clamp(1.0f - shadow.height / game::Arena::kCeilingZ, 0.15f, 1.0f);
		const Vec3 n = shadow.normal;
		Vec3 f = along - n * game::dot(along, n);
		if (game::length(f) < 1e-3f) {
			f = std::fabs(n.x) < 0.9f ? game::cross(n, Vec3{1, 0, 0}) : game::cross(n, Vec3{0, 1, 0});
		}
		f = game::normalized(f);
		const Vec3 l = game::cross(n, f);
		const float grow = 0.6f + 0.4f * fade;
		gl.drawMesh(gl.disc, Model(f * (halfLength * grow), l * (halfWidth * grow), n, shadow.at + n * 1.0f),
			{0.0f, 0.0f, 0.0f, 0.55f * fade}, Light::Unlit);
	};

	const float ballRadius = game::Arena::kBallRadius;
	for (const Vec3& ball : snapshot.balls) {
		gl.drawMesh(gl.sphere, Model({ballRadius, 0, 0}, {0, ballRadius, 0}, {0, 0, ballRadius}, ball),
			{0.88f, 0.88f, 0.86f, 1}, Light::Lit);
	}
	for (const auto& car : snapshot.cars) {
		if (car.demolished) {
			continue;
		}
		const game::figures::Body& body = *car.body;
		const float s = car.size;
		const Vec3 f = car.forward, l = car.left, u = car.up;
		const Vec3 centre = car.location + f * (body.aheadOfOrigin * s) + u * (body.aboveOrigin * s);
		const Colour team = car.team == 0 ? kBlueTeam : kOrangeTeam;
		gl.drawMesh(gl.box, Model(f * (body.length * s), l * (body.width * s), u * (body.height * s * 0.6f),
								centre - u * (body.height * s * 0.2f)),
			team, Light::Lit);
		// The cabin, darker, set back on the body.
		gl.drawMesh(gl.box,
			Model(f * (body.length * s * 0.5f), l * (body.width * s * 0.8f), u * (body.height * s * 0.4f),
				centre - f * (body.length * s * 0.1f) + u * (body.height * s * 0.3f)),
			{team.r * 0.45f, team.g * 0.45f, team.b * 0.45f, 1}, Light::Lit);
		for (const game::figures::WheelPair* pair : {&body.front, &body.back}) {
			for (float side : {1.0f, -1.0f}) {
				const Vec3 hub = car.location + f * (pair->x * s) + l * (pair->y * side * s) +
								 u * ((pair->z - pair->restLength) * s);
				const float r = pair->radius * s;
				gl.drawMesh(gl.wheel, Model(f * r, l * (r * 0.8f), u * r, hub), {0.08f, 0.08f, 0.09f, 1}, Light::Lit);
			}
		}
		if (car.boosting) {
			const Vec3 tail = centre - f * (body.length * s * 0.5f);
			const float r = body.height * s * 0.3f;
			gl.drawMesh(gl.flame, Model(f * (body.length * s * 0.9f), l * r, u * r, tail), {1.0f, 0.62f, 0.12f, 1}, Light::Unlit);
			gl.drawMesh(gl.flame, Model(f * (body.length * s * 0.5f), l * (r * 0.55f), u * (r * 0.55f), tail - f * 1.0f),
				{1.0f, 0.95f, 0.55f, 1}, Light::Unlit);
		}
	}

	// The arena last of the solid things: what stands in front of it hides
	// its pixels before they are shaded. The stands after it, seen only
	// where the open walls leave them room.
	gl.drawMesh(gl.arena, identity, {1, 1, 1, 1}, Light::Lit);
	gl.drawMesh(gl.backdrop, identity, {1, 1, 1, 1}, Light::Lit);

	// See-through over the solid scene: the markings (the steel frame among
	// them), pads, shadows, ghosts and trails.
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glDepthMask(GL_FALSE);
	glEnable(GL_POLYGON_OFFSET_FILL);
	glPolygonOffset(-1.0f, -4.0f);
	gl.drawMesh(gl.markings, identity, {1, 1, 1, 1}, Light::Lit);
	if (options.racingLine) {
		gl.drawMesh(gl.racingLine, identity, {1, 1, 1, 1}, Light::Unlit);
	}
	// The pads glow of themselves; one that was taken is dark until it is back.
	for (const auto& pad : snapshot.pads) {
		const float radius = pad.shownRadius();
		const Vec3 at{pad.x, pad.y, 1.0f};
		gl.drawMesh(gl.disc, Model({radius, 0, 0}, {0, radius, 0}, {0, 0, 1}, at), {0.16f, 0.14f, 0.10f, 0.9f}, Light::Unlit);
		const Colour lit = pad.there ? Colour{1.0f, 0.80f, 0.26f, 1.0f} : Colour{0.42f, 0.34f, 0.18f, 0.9f};
		gl.drawMesh(gl.disc, Model({radius * 0.7f, 0, 0}, {0, radius * 0.7f, 0}, {0, 0, 1}, at + Vec3{0, 0, 0.5f}), lit,
			Light::Unlit);
	}
	for (const auto& shadow : snapshot.ballShadows) {
		drawShadow(shadow, {1, 0, 0}, ballRadius, ballRadius);
	}
	for (const auto& car : snapshot.cars) {
		drawShadow(car.shadow, car.forward, car.body->length * car.size * 0.5f, car.body->width * car.size * 0.5f);
	}
	std::vector<Vertex> trail;
	for (const auto& ghost : snapshot.ghosts) {
		// A ribbon on the floor along the trail.
		for (std::size_t i = 1; i < ghost.trail.size(); ++i) {
			const Vec3 a{ghost.trail[i - 1].x, ghost.trail[i - 1].y, 2.0f};
			const Vec3 b{ghost.trail[i].x, ghost.trail[i].y, 2.0f};
			const Vec3 along = b - a;
			if (game::length(along) < 1e-3f) {
				continue;
			}
			const Vec3 side = game::normalized(game::cross(Vec3{0, 0, 1}, along)) * 10.0f;
			addTriangle(trail, a - side, b - side, b + side);
			addTriangle(trail, a - side, b + side, a + side);
		}
	}
	if (!trail.empty()) {
		Gl& writable = *gl_;
		writable.trail.update(trail);
		gl.drawMesh(gl.trail, identity, {0.92f, 0.92f, 1.0f, 0.45f}, Light::Unlit);
	}
	glDisable(GL_POLYGON_OFFSET_FILL);
	// A big pad's column of light, seen from every side.
	glDisable(GL_CULL_FACE);
	for (const auto& pad : snapshot.pads) {
		if (pad.big && pad.there) {
			const float r = pad.shownRadius() * 0.55f;
			gl.drawMesh(gl.glow, Model({r, 0, 0}, {0, r, 0}, {0, 0, kBigPadGlowHeight}, {pad.x, pad.y, 2.0f}),
				{1.0f, 0.78f, 0.25f, 0.55f}, Light::Unlit);
		}
	}
	glEnable(GL_CULL_FACE);
	const game::figures::Body& common = game::figures::kBodies[0];
	for (const auto& ghost : snapshot.ghosts) {
		// Turned as the recorded car was: up a wall, over a ramp, in the air.
		const game::CarAxes axes = game::axesOf(ghost.rotation);
		const Vec3 f = axes.forward, l = axes.left, u = axes.up;
		const Vec3 centre = ghost.location + f * common.aheadOfOrigin + u * common.aboveOrigin;
		gl.drawMesh(gl.box, Model(f * common.length, l * common.width, u * common.height, centre),
			{0.92f, 0.92f, 1.0f, 0.45f}, Light::Lit);
	}
	drawEffects(gl, snapshot.effects);
	glDepthMask(GL_TRUE);
	glDisable(GL_BLEND);
	glDisable(GL_CULL_FACE);
	glDisable(GL_DEPTH_TEST);
	glBindVertexArray(0);
	glUseProgram(0);
}

} // namespace sim::render
