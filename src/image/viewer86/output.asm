; T: writes the whole text, byte for byte, to the file or device the reader names.

CommandWrite:
        call ClearTextArea
        mov dx, WritePromptRow << 8     ; column 0
        call BiosSetCursor
        mov dx, WritePrompt
        mov ah, 09h
        int 21h
        mov bp, FileNameField
        call FieldEditor
        cmp al, 0Dh
        jne .redraw
        mov dx, FileNameField + 1
        mov ah, 3Ch
        xor cx, cx
        int 21h
        jnc .write
        mov ax, 3D02h                   ; it may exist and refuse to be created anew
        int 21h
        jc .redraw
.write:
        xchg ax, bx
        mov ah, 40h
        mov cx, [TextLength]
        mov dx, TextStart
        int 21h
        mov ah, 3Eh
        int 21h
.redraw:
        jmp FullRedraw
