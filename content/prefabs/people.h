#pragma once
// The people family: the node walkers "Walker/Walker1".."Walker/Walker6",
// figures of their own clothes and build that walk the sidewalk waypoints
// (AI) with an animator whose states are the walker's idle, walk and run and
// whose "switch" parameter moves it between idle and walking. Their legs and
// arms swing with the animator's state and playback speed.
//
//   RegisterPeople();
//   fc::Resources::Load(Assets::Walker + std::to_string(2)).Instantiate(atNode, q);
namespace firecity::content {

void RegisterPeople();

// How far the walker's root stands above its feet: nodes sit this high over the pavement.
inline constexpr float kWalkerHipHeight = 1.0f;

}  // namespace firecity::content
