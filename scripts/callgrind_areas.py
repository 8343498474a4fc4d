#!/usr/bin/python3
"""Where a tick of the game goes, from a callgrind output file of the game's
benchmark: instructions a tick by area, each area the functions it names
(callees included) less the areas inside it.

callgrind_areas.py FILE
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from callgrind_calls import calls_to  # noqa: E402

TICK = "sim::Host::tick(int)"
STEP = "sim::game::engine::Engine::step()"
PREPARE = "sim::game::engine::Scene::prepareCar("
WHEELS = "sim::game::car::castWheels("
# The engine's step, by stage; what is left of it is integration and the
# predictive contacts.
NARROW = ["btCollisionDispatcher::dispatchAllCollisionPairs("]
BOUNDS = ["btCollisionWorld::updateAabbs()", "btDbvtBroadphase::calculateOverlappingPairs(",
          "sim::game::engine::PairBroadphase::calculateOverlappingPairs("]
SOLVER = ["btDiscreteDynamicsWorld::calculateSimulationIslands()", "btDiscreteDynamicsWorld::solveConstraints(",
          "sim::game::engine::OneGroupWorld::solveConstraints("]
PLUGIN = ["std::_Function_handler<void (std::__cxx11::basic_string<char, std::char_traits<char>, "
          "std::allocator<char> > const&), Brantel::hookGameEvents()"]
CONSOLE = ["CVarManagerWrapper::executeCommand("]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: callgrind_areas.py FILE")
    names = [TICK, STEP, PREPARE, WHEELS] + NARROW + BOUNDS + SOLVER + PLUGIN + CONSOLE
    totals = calls_to(sys.argv[1], names)
    ticks = totals[TICK][0]
    if ticks == 0:
        sys.exit(f"callgrind_areas: no call of {TICK} in {sys.argv[1]}")

    def per_tick(group):
        return sum(totals[n][1] for n in group) / ticks

    wheels = per_tick([WHEELS])
    car = per_tick([PREPARE]) - wheels
    narrow, bounds, solver = per_tick(NARROW), per_tick(BOUNDS), per_tick(SOLVER)
    integration = per_tick([STEP]) - narrow - bounds - solver
    plugin = per_tick(PLUGIN)
    console = per_tick(CONSOLE)
    host = per_tick([TICK]) - per_tick([STEP]) - per_tick([PREPARE]) - plugin
    rows = [("wheel rays", wheels), ("the cars' own work before the step (suspension, tyres, ...)", car),
            ("contacts: cars and ball against the arena and each other", narrow),
            ("bounds and broadphase", bounds), ("solver, islands included", solver),
            ("integration and predictive contacts", integration),
            ("the plug-in's handler", plugin), ("  of it, the console command it sends", console),
            ("the host around the step", host), ("the whole tick", per_tick([TICK]))]
    for name, value in rows:
        print(f"{value:9.0f}  {name}")


if __name__ == "__main__":
    main()
