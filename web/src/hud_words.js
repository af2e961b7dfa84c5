// What the driving screen's widgets say to a player, by the scene's object names: the
// scenes name their buttons for the code, and a label made from such a name reads as a
// developer's word ("Layout Switch"). Only what is drawn is decided here; when a widget
// shows and what it does stay the game's.

/** Buttons drawn as a symbol, with the name a screen reader says. */
export const ICONS = {
  PauseButton: { icon: 'pause', label: 'Pause' },
  LayoutSwitch: { icon: 'layout', label: 'Switch controls' },
};

/** Buttons whose own name reads badly as a label. */
export const LABELS = {
  EngineButton: 'Start engine',
  Button4x4High: '4x4 High',
  Button4x4Low: '4x4 Low',
};

/** A level's opening shows this button while it runs. */
export const SKIP = /^Skip/;
/** The button that starts the engine: no use once it runs. */
export const ENGINE = 'EngineButton';
/** The count of checkpoints passed, written by the game as a bare number. */
export const COUNT = 'countText';
/** Messages of the world (not of the screen's own canvas) last this long, game s. */
export const MESSAGE_S = 1.8;

/** "Checkpoint 1/3" from the game's "1" and the gates still standing (a gate passed is
 *  taken down). */
export function countLine(text, gatesLeft) {
  if (!/^\d+$/.test(text)) return text;
  const passed = Number(text), all = passed + gatesLeft;
  return all > 0 ? `Checkpoint ${passed}/${all}` : text;
}

/** Titles of panels that have none of their own. */
export const PANEL_TITLES = { pausepanel: 'Paused' };

/** The 4x4 lesson's buttons and the range each picks: the page lights the one tapped last
 *  (the game itself shows nothing on a tap). */
export const RANGE_BUTTONS = { Button4x4High: 'high', Button4x4Low: 'low' };
