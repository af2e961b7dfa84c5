#include "game/story/cuttingtree.h"

namespace game {

void cuttingtree::describe(tb::Describe<cuttingtree>& d) {
  d.field("t", &cuttingtree::t);
  d.field("man", &cuttingtree::man);
}

void cuttingtree::on_start() {
  rb = object().find<tb::PhysicsBody>();
  start(CutTree());
}

tb::Sequence cuttingtree::CutTree() {
  co_await wait(static_cast<double>(t));
  rb->set_kinematic(false);  // physics moves the tree from now on
  co_await wait(1.0);
  // Only the height is let go; the freezes that decide which way it topples stay.
  rb->set_constraints(rb->constraints() & ~tb::constraint::position_y);
  man->set_int("tree", 1);
}

}  // namespace game
