#pragma once

// What a library list screen shows: a spinner, an error, an empty notice or the list.
enum class ListContentState { loading, error, empty, content };
