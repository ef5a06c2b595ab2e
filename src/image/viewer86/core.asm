; Start-up, the re-entry points of the display cycle, the main loop, the key reader and the exit.
;
; Every re-entry point puts the stack back at its top: a command that takes control in the middle
; of a drawing simply jumps to one of them, and nothing of the drawing it left stays on the stack.

StartUp:
        cld
        mov ah, 0Fh
        int 10h
        cmp al, MonochromeMode
        je GoToTop                      ; monochrome: the image's B000h and 3BAh stand
        mov word [VideoSegment], ColourVideoSegment
        mov word [CrtStatusPort], ColourCrtStatusPort
        sub al, 2
        cmp al, 1
        jbe GoToTop                     ; modes 2 and 3
        mov dx, VideoModeMessage
        mov ah, 09h
        int 21h
        int 20h

; The top of the document; the home restart; the full redraw; the status update; the main loop.
GoToTop:
        xor ax, ax
        mov [TopLine], ax
        mov [LeftOffset], ax
HomeRestart:
        call ApplyLeadingColour
FullRedraw:
        mov sp, StackTop
        call ClearTextArea
        call DrawTextArea
StatusUpdate:
        mov sp, StackTop
        call UpdateStatusLine
MainLoop:
        mov sp, StackTop
        cmp byte [QuitRequest], 0
        jne ExitViewer
        mov bh, [PendingLabel]
        or bh, bh
        jz .scroll
        xor ax, ax
        mov [PendingLabel], al
        mov [AutoScrollRequest], al
        ; A label that leaves the view where it stands is asked for again by the redraw: the
        ; restart watch sees that state come back, and a key is read.
        mov al, bh
        call AllowRestart
        jc .key
        jmp LabelJump
.scroll:
        mov al, [AutoScrollRequest]
        cmp al, ScrollDownRequest
        je AutoScrollDown
        cmp al, ScrollUpRequest
        je AutoScrollUp
        cmp al, GoToTopRequest
        jne .key
        mov byte [AutoScrollRequest], 0
        mov ax, GoToTopRequest          ; also at the top: the watch cuts a screen that asks again
        call AllowRestart
        jc .key
        jmp GoToTop
.key:
        call ReadCommandKey             ; di = CommandIndex, bh = digit for index 0, cx = 0
        cmp di, IndexUp
        je .lock
        mov [HiddenText], cl
.lock:
        cmp [KeyboardLock], cl
        je .run
        cmp di, IndexLabelJump
        je .run
        cmp di, IndexQuit
        jne .key
.run:
        shl di, 1
        jmp [CommandTable + di]

; Waits for a key that carries a command. Returns di = CommandIndex, bh = the label digit for
; index 0, and cx = 0. 'S' and 's' switch the output path and are not commands.
ReadCommandKey:
        mov word [RestartPeriod], 0
        xor ah, ah
        int 16h
        cmp al, 'S'
        je .toggle
        cmp al, 's'
        je .toggle
        mov al, ah
        mov di, ScanCodeTable
        mov cx, ScanCodeTableSize
        repne scasb
        jne .function
        sub di, ScanCodeTable
        xor cx, cx
        ret
.function:
        sub al, ScanF1                  ; F1..F10
        cmp al, ScanF10 - ScanF1 + 1
        jae ReadCommandKey
        inc ax
        cmp al, ScanF10 - ScanF1 + 1    ; F10 is label 0
        jb .digit
        mov al, 0
.digit:
        add al, '0'
        mov bh, al
        xor di, di                      ; cx is 0 after the table search
        ret
.toggle:
        xor byte [DirectVideo], 1
        jmp ReadCommandKey

ExitViewer:
        mov ax, 0700h
        mov bh, ExitAttribute
        mov cx, StatusRow << 8
        mov dx, StatusRow << 8 | (Columns - 1)
        int 10h
        mov dx, LastTextRow << 8
        call SetCursor
        mov ax, 4C00h
        int 21h
