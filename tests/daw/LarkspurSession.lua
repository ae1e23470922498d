-- Session script for Ardour 7's headless Lua interpreter (ardour7-lua), run by run-ardour-test.sh.
--
--   ardour7-lua LarkspurSession.lua create <scan cache file> <session folder>
--       checks what the host reports about the plug-in, inserts it on a stereo bus fed by a sine,
--       checks its parameters and the processed level, chooses a target and saves the session;
--   ardour7-lua LarkspurSession.lua reload <session folder> <snapshot>
--       reopens a saved snapshot and checks that the plug-in came back with the chosen models.
--       Ardour 7's interpreter crashes when one run loads a second session, so each snapshot is
--       loaded by a run of its own.
--
-- Every check prints one line; the script raises an error (exit code 1) when any check failed.

local function componentClassId (word1, word2, manufacturerCode, pluginCode)
    -- JUCE builds the component id from four 32-bit words, the last two being the four-letter
    -- codes read as big-endian numbers; Ardour prints the sixteen bytes as upper-case hex.
    return string.format ("%08X%08X", word1, word2)
        .. manufacturerCode:gsub (".", function (c) return string.format ("%02X", c:byte ()) end)
        .. pluginCode:gsub (".", function (c) return string.format ("%02X", c:byte ()) end)
end

local expected = {
    name = "Larkspur",
    maker = "Quenmoor",
    category = "Fx|Mastering",
    version = "0.6.0",
    classId = componentClassId (0xABCDEF01, 0x9182FAEB, "Qnmr", "Lk01"),
    audioChannels = "2",
}

-- The host lists the parameters in layout order, then the bypass parameter of JUCE's wrapper.
local expectedParameters = {
    { name = "My Headphones", choices = 330, defaultIndex = 0 },
    { name = "Flat Or Headphones To Experience", choices = 409, defaultIndex = 25 },
    { name = "Listen To Destination", toggle = true, defaultIndex = 0 },
    { name = "Bypass", toggle = true, defaultIndex = 0 },
}
local sourceParameter, destinationParameter, modeParameter, bypassParameter = 0, 1, 2, 3

-- Source row 0 is "Sennheiser HD 600"; destination index 1 is the same model. A model corrected
-- towards itself needs no filtering, and the design then attenuates the output by 1.0 dB, in both
-- listening modes.
local samePairSource, samePairDestination = 0, 1
local samePairGainDb = -1.0

-- Measured levels are peak sample levels of a 1 kHz sine at 48 kHz, whose 48-sample period holds
-- the crest exactly, so the only errors are float rounding in the fourteen unity filter sections
-- and in the meter, far below 0.001 dB. 0.05 dB leaves room for those and stays ten times below
-- the 0.5 dB that separates the expected gain from the initial output level (-0.5 dB) and from no
-- gain at all.
local levelToleranceDb = 0.05

-- The target chosen before saving: the user wears a Sony MDR-7506 (source row 24) and wants to
-- hear a Sennheiser HD 600 (destination index 1), listening on. Neither is a default value, so a
-- restore that failed would show.
local chosen = {
    sourceIndex = 24,
    sourceId = "sony-mdr-7506-over-ear-13120e7e",
    destinationIndex = 1,
    destinationId = "sennheiser-hd-600-over-ear-7068c21c",
}

local sessionName = "larkspur-daw"
-- A second snapshot of the saved session in which Ardour's own copies of the parameter values
-- are reset, so that only the plug-in's state chunk can bring the chosen models back.
local chunkOnlySnapshot = "larkspur-chunk-only"

local failures = 0

local function report (passed, message)
    print ((passed and "ok:   " or "FAIL: ") .. message)
    if not passed then
        failures = failures + 1
    end
    return passed
end

local function expectEqual (what, actual, wanted)
    return report (actual == wanted,
                   string.format ("%s is %s (expected %s)", what, tostring (actual), tostring (wanted)))
end

local function expectNear (what, actual, wanted, tolerance)
    return report (actual ~= nil and math.abs (actual - wanted) <= tolerance,
                   string.format ("%s is %.4f dB (expected %.4f dB +- %.2f dB)", what, actual or 0 / 0, wanted, tolerance))
end

local function ensure (condition, message)
    if not condition then
        error ("cannot go on: " .. message, 2)
    end
end

local function finish ()
    if failures > 0 then
        error (string.format ("%d check(s) failed", failures), 0)
    end
    print ("all checks passed")
end

local function readFile (path)
    local file = io.open (path, "rb")
    ensure (file ~= nil, "cannot read " .. path)
    local text = file:read ("a")
    file:close ()
    return text
end

local function writeFile (path, text)
    local file = io.open (path, "wb")
    ensure (file ~= nil, "cannot write " .. path)
    file:write (text)
    file:close ()
end

local function xmlAttributes (element)
    local attributes = {}
    for key, value in element:gmatch ('([%w_%-]+)="(.-)"') do
        attributes[key] = value
    end
    return attributes
end

local function decodeBase64 (text)
    local alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
    local bytes, bits, bitCount = {}, 0, 0
    for c in text:gmatch ("[%w%+/]") do
        bits = (bits << 6) | (alphabet:find (c, 1, true) - 1)
        bitCount = bitCount + 6
        if bitCount >= 8 then
            bitCount = bitCount - 8
            bytes[#bytes + 1] = string.char ((bits >> bitCount) & 0xFF)
            bits = bits & ((1 << bitCount) - 1)
        end
    end
    return table.concat (bytes)
end

local function indexFromNormalised (value, choices)
    return math.floor (value * (choices - 1) + 0.5)
end

local function findLarkspur (session)
    for route in session:get_routes ():iter () do
        local processor = route:nth_plugin (0)
        if not processor:isnil ()
            and processor:to_insert ():plugin (0):unique_id () == expected.classId then
            return route, processor
        end
    end
    return nil, nil
end

local function parameterValue (processor, index)
    local value = ARDOUR.LuaAPI.get_processor_param (processor, index)
    return value
end

local function setParameter (processor, index, value)
    local what = string.format ("setting \"%s\" to %s", expectedParameters[index + 1].name, tostring (value))
    ensure (ARDOUR.LuaAPI.set_processor_param (processor, index, value), what .. " was refused by the host")
end

local function setChoice (processor, index, choice)
    setParameter (processor, index, choice / (expectedParameters[index + 1].choices - 1))
end

local function measureLevelsDb (route)
    -- Waits out the parameter hand-over, the new design, the 30 ms crossfade and the 20 ms ramps,
    -- then takes the highest peak of each channel over a fresh window of about fifteen blocks.
    local meter = route:peak_meter ()
    sleep (0.4)
    meter:reset_max ()
    sleep (0.3)
    return meter:meter_level (0, ARDOUR.MeterType.MeterMaxPeak),
           meter:meter_level (1, ARDOUR.MeterType.MeterMaxPeak)
end

local function expectLevels (route, what, wantedDb)
    local left, right = measureLevelsDb (route)
    expectNear (what .. ", left channel", left, wantedDb, levelToleranceDb)
    expectNear (what .. ", right channel", right, wantedDb, levelToleranceDb)
end

local function expectModels (processor, what)
    local source = indexFromNormalised (parameterValue (processor, sourceParameter), expectedParameters[1].choices)
    local destination = indexFromNormalised (parameterValue (processor, destinationParameter), expectedParameters[2].choices)
    expectEqual (what .. ": \"My Headphones\" index", source, chosen.sourceIndex)
    expectEqual (what .. ": \"Flat Or Headphones To Experience\" index", destination, chosen.destinationIndex)
    expectEqual (what .. ": \"Listen To Destination\"", parameterValue (processor, modeParameter), 1.0)
end

local function startDummyEngine ()
    local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
    ensure (backend ~= nil, "Ardour's Dummy audio backend is not available")
    -- Each capture port of this generator plays a sine at -18 dBFS, a third of an octave apart
    -- around 1 kHz.
    backend:set_device_name ("Sine Wave 1K, 1/3 Oct")
end

local function findCapturePort (prettyName)
    local engine = Session:engine ()
    local _, found = engine:get_backend_ports ("", ARDOUR.DataType ("audio"), ARDOUR.PortFlags.IsOutput, C.StringVector ())
    for name in found[4]:iter () do
        if engine:get_pretty_name_by_name (name) == prettyName then
            return name
        end
    end
    return nil
end

local function checkScanCache (cacheFile)
    local info = readFile (cacheFile):match ("<VST3Info (.-)/>")
    ensure (info ~= nil, "the scan cache " .. cacheFile .. " holds no plug-in")
    local attributes = xmlAttributes (info)
    expectEqual ("scanned name", attributes["name"], expected.name)
    expectEqual ("scanned vendor", attributes["vendor"], expected.maker)
    expectEqual ("scanned category", attributes["category"], expected.category)
    expectEqual ("scanned version", attributes["version"], expected.version)
    expectEqual ("scanned class id", attributes["uid"], expected.classId)
    expectEqual ("scanned audio inputs", attributes["n_inputs"], expected.audioChannels)
    expectEqual ("scanned audio outputs", attributes["n_outputs"], expected.audioChannels)
    expectEqual ("scanned MIDI inputs", attributes["n_midi_inputs"], "0")
    expectEqual ("scanned MIDI outputs", attributes["n_midi_outputs"], "0")
end

local function checkPluginList ()
    local matches = 0
    for info in ARDOUR.LuaAPI.list_plugins ():iter () do
        if info.type == ARDOUR.PluginType.VST3 and info.unique_id == expected.classId then
            matches = matches + 1
            expectEqual ("listed name", info.name, expected.name)
            expectEqual ("listed maker", info.creator, expected.maker)
            expectEqual ("listed category", info.category, expected.category)
        end
    end
    ensure (matches == 1, string.format ("Ardour lists %d VST3 plug-ins with the class id %s, expected 1",
                                           matches, expected.classId))
end

local function checkParameters (plugin, processor)
    expectEqual ("parameter count", plugin:parameter_count (), #expectedParameters)
    for index, wanted in ipairs (expectedParameters) do
        local port = index - 1
        if port >= plugin:parameter_count () then
            break
        end
        local _, descriptorRef = plugin:get_parameter_descriptor (port, ARDOUR.ParameterDescriptor ())
        local descriptor = descriptorRef[2]
        local label = string.format ("parameter %d", port)
        expectEqual (label .. " name", plugin:parameter_label (port), wanted.name)
        report (plugin:parameter_is_input (port), label .. " is an input the host can set")
        if wanted.toggle then
            expectEqual (label .. " is a toggle", descriptor.toggled, true)
            expectEqual (label .. " default", descriptor.normal, wanted.defaultIndex)
            expectEqual (label .. " value", parameterValue (processor, port), wanted.defaultIndex)
        else
            expectEqual (label .. " number of choices", descriptor.rangesteps, wanted.choices)
            expectEqual (label .. " default index", indexFromNormalised (descriptor.normal, wanted.choices), wanted.defaultIndex)
            expectEqual (label .. " index", indexFromNormalised (parameterValue (processor, port), wanted.choices), wanted.defaultIndex)
        end
    end
end

local function checkSavedChunk (sessionFile)
    local chunk = readFile (sessionFile):match ("<chunk>%s*([%w%+/=]+)%s*</chunk>")
    if not report (chunk ~= nil, "the saved session holds the plug-in's state chunk") then
        return
    end
    local state = decodeBase64 (chunk)
    expectEqual ("saved sourceModelId", state:match ('sourceModelId="(.-)"'), chosen.sourceId)
    expectEqual ("saved destinationModelId", state:match ('destinationModelId="(.-)"'), chosen.destinationId)
end

local function writeChunkOnlySnapshot (sessionFolder)
    -- Ardour keeps the parameter values twice beside the plug-in's chunk (a <Port> per parameter
    -- and a <Controllable> per control) and sets them when it loads. Resetting both to 0 leaves the
    -- chunk as the only record of the chosen models.
    local path = sessionFolder .. "/" .. chunkOnlySnapshot .. ".ardour"
    local text = readFile (path)
    local ports, controls
    text, ports = text:gsub ('(<Port id="%d+" value=")[^"]*"', '%10"')
    text, controls = text:gsub ('(<Controllable name="[^"]*" id="%d+" flags="[^"]*" value=")[^"]*("[^>]*parameter="%d+")', '%10%2')
    ensure (ports == #expectedParameters and controls == #expectedParameters,
             string.format ("expected %d plug-in values of each kind in %s, found %d ports and %d controls",
                            #expectedParameters, path, ports, controls))
    writeFile (path, text)
end

local function createPhase (cacheFile, sessionFolder)
    checkScanCache (cacheFile)
    startDummyEngine ()
    ensure (create_session (sessionFolder, sessionName, 48000) ~= nil, "Ardour could not create a session in " .. sessionFolder)
    checkPluginList ()

    local sinePort = findCapturePort ("Sine 1.00kHz")
    ensure (sinePort ~= nil, "the Dummy backend offers no 1 kHz sine input")
    local route = Session:new_audio_route (2, 2, nil, 1, "Larkspur Bus", ARDOUR.PresentationInfo.Flag.AudioBus, -1):front ()
    ensure (route ~= nil, "Ardour could not add a stereo bus")
    route:input ():disconnect_all (nil)
    ensure (route:input ():audio (0):connect (sinePort) == 0 and route:input ():audio (1):connect (sinePort) == 0,
             "cannot connect the bus input to " .. sinePort)

    local inputLeft, inputRight = measureLevelsDb (route)
    ensure (inputLeft > -30 and math.abs (inputLeft - inputRight) < 0.001,
             string.format ("the bus does not receive the test sine (%.2f dB, %.2f dB)", inputLeft, inputRight))
    print (string.format ("bus level without the plug-in: %.4f dB", inputLeft))

    local processor = ARDOUR.LuaAPI.new_plugin (Session, expected.classId, ARDOUR.PluginType.VST3, "")
    ensure (not processor:isnil (), "Ardour could not instantiate the plug-in")
    ensure (route:add_processor_by_index (processor, 0, nil, true) == 0, "Ardour could not insert the plug-in on the bus")
    local insert = processor:to_insert ()
    local plugin = insert:plugin (0)
    expectEqual ("instance name", plugin:name (), expected.name)
    expectEqual ("instance maker", plugin:maker (), expected.maker)
    expectEqual ("instance class id", plugin:unique_id (), expected.classId)
    expectEqual ("audio channels into the plug-in", insert:input_streams ():n_audio (), 2)
    expectEqual ("audio channels out of the plug-in", insert:output_streams ():n_audio (), 2)
    checkParameters (plugin, processor)

    setChoice (processor, sourceParameter, samePairSource)
    setChoice (processor, destinationParameter, samePairDestination)
    setParameter (processor, modeParameter, 0)
    expectLevels (route, "level with the same model as source and destination, listening off", inputLeft + samePairGainDb)
    setParameter (processor, modeParameter, 1)
    expectLevels (route, "level with the same model as source and destination, listening on", inputLeft + samePairGainDb)
    setParameter (processor, bypassParameter, 1)
    expectLevels (route, "level while the host bypasses the plug-in", inputLeft)
    setParameter (processor, bypassParameter, 0)
    expectLevels (route, "level after the host bypass ends", inputLeft + samePairGainDb)

    setChoice (processor, sourceParameter, chosen.sourceIndex)
    setChoice (processor, destinationParameter, chosen.destinationIndex)
    setParameter (processor, modeParameter, 1)
    sleep (0.2)
    expectModels (processor, "before saving")
    ensure (Session:save_state ("", false, false, false, false, false) == 0, "Ardour could not save the session")
    ensure (Session:save_state (chunkOnlySnapshot, false, false, false, false, false) == 0, "Ardour could not save a snapshot")
    checkSavedChunk (sessionFolder .. "/" .. sessionName .. ".ardour")
    writeChunkOnlySnapshot (sessionFolder)
end

local function reloadPhase (sessionFolder, snapshot)
    startDummyEngine ()
    ensure (load_session (sessionFolder, snapshot) ~= nil, "Ardour could not load the session snapshot " .. snapshot)
    local _, processor = findLarkspur (Session)
    ensure (processor ~= nil, "the plug-in is missing from its bus in " .. snapshot)
    expectModels (processor, "after loading " .. snapshot)
end

local phase = arg[1]
if phase == "create" and arg[2] and arg[3] then
    createPhase (arg[2], arg[3])
elseif phase == "reload" and arg[2] and (arg[3] == sessionName or arg[3] == chunkOnlySnapshot) then
    reloadPhase (arg[2], arg[3])
else
    error ("usage: LarkspurSession.lua create <scan cache file> <session folder>"
           .. " | reload <session folder> " .. sessionName .. "|" .. chunkOnlySnapshot, 0)
end
finish ()
