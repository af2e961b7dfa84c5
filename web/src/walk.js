// People stride while they move and stand still when they stop; one held up off the
// ground (riding in a seat) sits, thighs forward. m: the model's record, o: its view
// record this frame (before the model moves there).

export function stride(m, o, dt, terrain) {
  const limbs = m.model.userData.limbs;
  if (!limbs || m.model.userData.seated || !(dt > 0)) return;
  const riding = terrain.present && o.p[1] - terrain.heightAt(o.p[0], o.p[2]) > 0.4;
  const moved = Math.hypot(o.p[0] - m.group.position.x, o.p[2] - m.group.position.z) / dt;
  const walking = !riding && moved > 0.3 && moved < 12;
  m.phase = (m.phase || 0) + (walking ? dt * Math.min(moved, 3) * 4 : 0);
  const swing = walking ? Math.sin(m.phase) * 0.6 : 0;
  for (let i = 0; i < limbs.length; ++i) {
    limbs[i].rotation.x = riding ? (i % 4 < 2 ? -1.45 : -0.5) : (i % 4 === 0 || i % 4 === 3 ? swing : -swing);
  }
}
