// The one source of the layer checks (see CMakeLists.txt): they are made of a layer's own objects.
